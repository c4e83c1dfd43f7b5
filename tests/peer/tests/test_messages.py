import struct
import unittest

from veko_peer import messages as M
from veko_peer.launch import LaunchBlock, quote
from veko_peer.wire import Message, decode_all, FramingError


class LogonTest(unittest.TestCase):
    def test_logon_record_layout(self):
        msg = M.build_logon(M.Logon("alice", "AliceRow", "x", 0x1234, 2))
        wire = msg.encode()
        self.assertEqual(len(wire), 116)
        self.assertEqual(wire[:8], bytes.fromhex("00020000 6C000000"))
        body = wire[8:]
        self.assertEqual(body[0:6], b"alice\0")
        self.assertEqual(body[20:29], b"AliceRow\0")
        self.assertEqual(body[60:62], b"x\0")
        self.assertEqual(body[100:108], bytes.fromhex("3412 0200 03 000000"))
        self.assertEqual(M.parse_logon(msg), M.Logon("alice", "AliceRow", "x", 0x1234, 2))

    def test_logon_reply_with_one_entry_is_the_minimal_accepted_reply(self):
        reply = M.build_logon_reply(M.LogonReply(1, [M.LogonEntry("alice", "Alice", 0)]))
        expect = (bytes.fromhex("00020080 38000000 01000000 0100 0000 00000000")
                  + b"alice" + bytes(15) + b"Alice" + bytes(19) + bytes(4))
        self.assertEqual(reply.encode(), expect)

    def test_logon_reply_round_trip_and_the_optional_second_block(self):
        entries = [M.LogonEntry("alice", "Alice", 1), M.LogonEntry("bob", "鲍勃", 2, 936)]
        for block2 in (None, b"", b"second"):
            with self.subTest(block2=block2):
                r = M.LogonReply(1, entries, 5, b"extra", block2)
                (msg,) = decode_all(M.build_logon_reply(r).encode(compress=True))
                self.assertEqual(M.parse_logon_reply(msg), r)

    def test_logon_reply_that_runs_past_its_body_is_refused(self):
        good = M.build_logon_reply(M.LogonReply(1, [M.LogonEntry("a", "A")], 0, b"xyz")).body
        cases = {
            "entry cut": struct.pack("<HH", 2, 0) + good[4:52],
            "block length cut": good[:54],
            "block cut": good[:-1],
        }
        for name, body in cases.items():
            with self.subTest(name), self.assertRaises(FramingError):
                M.parse_logon_reply(Message(M.PM_LOGON_REPLY, body, 1))

    def test_text_fields_are_cut_within_their_width(self):
        self.assertEqual(M.text_field("a-name-longer-than-twenty", 20), b"a-name-longer-than-\0")
        self.assertEqual(M.read_text(b"abcd", 0, 4), "abcd")
        self.assertEqual(M.parse_user_field(M.exit_game_reply("alice")), "alice")


class GameMessagesTest(unittest.TestCase):
    def test_base_info_words_and_player_records(self):
        msg = M.build_base_info([M.Player("alice", "Alice", 1, 1000), M.Player("bob", "Bob", 2)])
        self.assertEqual([msg.word(i) for i in range(9)], [0, 0, 2, 0x1F, 0, 2, 3, 0, 56])
        self.assertEqual(len(msg.body), 36 + 2 * 56)
        rec = msg.body[36:92]
        self.assertEqual(rec[:6], b"alice\0")
        self.assertEqual(struct.unpack_from("<4I", rec, 40), (1, 1000, 0, 0))

    def test_table_info_places_title_flags_and_minimum(self):
        msg = M.build_table_info("t", flags=M.TABLE_READY_AT_ONCE, min_fan=8, charge=3)
        self.assertEqual(len(msg.body), 164)
        # Record word i is message word i, so body word i - 2.
        self.assertEqual(msg.word(34 - 2), 0x40)
        self.assertEqual(msg.word(39 - 2), 8)
        self.assertEqual(msg.word(42 - 2), 3)
        self.assertEqual(msg.body[64:66], b"t\0")

    def test_ready_and_player_option_parse(self):
        ready = Message(M.GM_READY, M.words(2, 1, 0, 7, 0xABCD, 1001))
        self.assertEqual(M.parse_ready(ready), M.Ready(2, 1, 7, 0xABCD, 1001))
        with self.assertRaises(FramingError):
            M.parse_ready(Message(M.GM_READY, bytes(20)))
        opt = M.PlayerOption(1, 3, 2)
        self.assertEqual(M.parse_player_option(M.build_player_option(opt)), opt)


class LaunchTest(unittest.TestCase):
    def test_command_line_counts_the_chair_from_one(self):
        self.assertEqual(LaunchBlock(port=9000).command_line(),
                         'VEKO.exe 1 alice Alice x 0 AliceRow 127.0.0.1 9000 - room 0 "" 0')
        args = LaunchBlock(chair=4, last=1).arguments()
        self.assertEqual((args[0], len(args), args[-1]), ("5", 14, "1"))

    def test_quoting_follows_the_runtime_rules(self):
        self.assertEqual(quote("plain"), "plain")
        self.assertEqual(quote("two words"), '"two words"')
        self.assertEqual(quote('say "hi"'), '"say \\"hi\\""')
        self.assertEqual(quote("end\\"), "end\\")
        self.assertEqual(quote("a b\\"), '"a b\\\\"')


if __name__ == "__main__":
    unittest.main()
