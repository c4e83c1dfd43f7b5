import struct
import unittest

from veko_peer import game as G
from veko_peer import game_golden
from veko_peer import messages as M
from veko_peer.wire import Message, decode_all, FramingError


class ServerMessageLayoutTest(unittest.TestCase):
    def test_fixed_body_sizes(self):
        sizes = [
            (G.ready_reply(0), 40), (G.seating([0, 1], 0), 24), (G.round_wind(1), 4), (G.quit_mode(0, 1), 8),
            (G.multiple_offer(1, 0, 1, 5), 12), (G.multiple_reply([0] * 4, 1), 20), (G.wild_tile(1, 0, 0x11, 0x21), 20),
            (G.operation(0, 1, 32), 16), (G.operation_settled(1, 2), 12), (G.show_flower(0, 1, 0x501), 12),
            (G.discard(0, 1, 0x153), 16), (G.draw_tile(0, 1, 1, 0, 0x153), 20), (G.call(0, 0, 0, 0, 1), 28),
            (G.chow(0, 1, 0x112, [0x102, 0x112, 0x122]), 24), (G.kong(0, 1, 0x201, 1, [0x201] * 4), 32),
            (G.table_snapshot(G.Snapshot()), 2300), (G.hand_result(G.HandResult()), 1612),
            (G.voice_phrase(0, "a", 0, 0, 10001), 36), (G.prop_effects([[], [], [], []]), 112),
            (G.prop_result("a", 0, 0, 1), 76), (G.exchange_reply("a", 1, 2), 28), (G.player_money("a", 1), 24),
            (G.charge_offer((1, 2), (3, 4, 5), 6), 16), (G.charge_reply("a", (1, 2), 3, 4, 5), 44),
        ]
        for msg, size in sizes:
            with self.subTest(msg.name()):
                self.assertEqual(len(msg.body), size)

    def test_snapshot_fields_sit_at_their_offsets(self):
        s = G.Snapshot(phase=1, dealer=2, dice=9, own_hand=[0x111, 0x121], banker_countdown=5)
        s.melds[3] = [G.meld([0x341, 0x342, 0x343], 2)]
        s.rivers[1] = [0x153]
        s.flowers[2] = [0x501]
        s.claims[3] = [(0x341, 1)]
        b = G.table_snapshot(s).body
        self.assertEqual(struct.unpack_from("<2i", b, 52), (2, 9))
        self.assertEqual(struct.unpack_from("<2I", b, 168), (0x111, 0x121))
        self.assertEqual(struct.unpack_from("<I", b, 248 + 12)[0], 1)
        off = 264 + 3 * 4 * 52
        self.assertEqual(struct.unpack_from("<3I", b, off), (0x341, 3, 4))
        self.assertEqual(struct.unpack_from("<i", b, off + 48)[0], 2)
        self.assertEqual(struct.unpack_from("<I", b, 1096 + 4)[0], 1)
        self.assertEqual(struct.unpack_from("<I", b, 1112 + 192)[0], 0x153)
        self.assertEqual(struct.unpack_from("<I", b, 1896 + 64)[0], 0x501)
        self.assertEqual(struct.unpack_from("<Ii", b, 2104 + 144), (0x341, 1))
        self.assertEqual(struct.unpack_from("<i", b, 2296)[0], 5)

    def test_hand_result_places_hands_and_the_fan_result(self):
        fan = bytes(range(256)) * 4 + bytes(136)
        b = G.hand_result(G.HandResult(True, 1, 2, 0x153, hands=[[], [0x101, 0x102]], fan_result=fan)).body
        self.assertEqual(struct.unpack_from("<4I", b, 0), (0, 1, 2, 0x153))
        self.assertEqual(struct.unpack_from("<I", b, 52)[0], 2)
        self.assertEqual(struct.unpack_from("<2I", b, 64 + 80), (0x101, 0x102))
        self.assertEqual(b[424:1584], fan)

    def test_texts_and_packed_words(self):
        self.assertEqual(G.table_notice(8, "你好").body, struct.pack("<I", 8) + bytes.fromhex("c4e3bac3") + b"\0")
        self.assertEqual(G.table_notice(13, pause_ms=600).body, struct.pack("<2I", 13, 600))
        self.assertEqual(G.multiple_offer(3, 1, 2, 10).body[4:8], bytes.fromhex("03010200"))
        self.assertEqual(G.dice(0, [1, 2], throw_flag=True).body[4:12], struct.pack("<2I", 1 << 27, 2))
        body = G.prop_use_reply(1, 0x200000001, 0, 9, "bob", [G.UseStep(7, 1)], ["挑一张"]).body
        self.assertEqual(struct.unpack_from("<3I", body), (1, 1, 2))
        self.assertEqual(struct.unpack_from("<I", body, 64)[0], 1)
        self.assertEqual(struct.unpack_from("<2I5i", body, 68), (7, 1, -1, -1, -1, -1, -1))
        self.assertEqual(body[96:], "挑一张".encode("gbk") + b"\0")


class ClientMessageParserTest(unittest.TestCase):
    def test_off_layout_client_messages_are_refused(self):
        cases = {
            "discard with a flag": Message(G.GM_DISCARD, M.words(0, 1, 0x153, 1)),
            "discard cut": Message(G.GM_DISCARD, M.words(0, 1, 0x153)),
            "pass with status 1": Message(G.GM_OPERATION_REPLY, M.words(0, 1, 0), 1),
            "pass with a mask": Message(G.GM_OPERATION_REPLY, M.words(0, 1, 4)),
            "deal reply with status 1": Message(G.GM_DEAL_REPLY, M.words(0), 1),
            "kong of kind 3": Message(G.GM_KONG, M.words(0, 1, 0x201, 3, 0x201, 0x202, 0x203, 0x204)),
            "kong whose first code differs": Message(G.GM_KONG, M.words(0, 1, 0x202, 2, 0x201, 0x202, 0x203, 0x204)),
            "win of 540 bytes": Message(G.GM_WIN, bytes(540)),
            "win without a win but an evaluation": Message(G.GM_WIN, M.words(0, 1, 0, 0x11, 0xFFFFFFFF, 5)
                                                        + bytes(544 - 24)),
            "voice phrase naming a scheme": Message(G.GM_VOICE_PHRASE, M.words(0) + M.text_field("a", 20)
                                                    + M.words(0, 3, 10001)),
            "voice phrase id without NUL": Message(G.GM_VOICE_PHRASE, M.words(0) + b"a" * 20 + M.words(0, 0, 10001)),
            "refresh not zero": Message(G.GM_REFRESH, M.words(0, 1, 0)),
            "prop action with a step": Message(G.PM_PROP_ACTION, bytes(60) + M.words(1)),
            "prop use of 5 steps": Message(G.GM_PROP_USE, bytes(64 + 5 * 28)),
            "prop use of a half step": Message(G.GM_PROP_USE, bytes(64 + 14)),
            "options reply of 291": Message(G.PM_QUERY_OPTIONS_REPLY, M.words(291, 0) + bytes(292), 1),
            "options reply status 0": Message(G.PM_QUERY_OPTIONS_REPLY, M.words(292, 0) + bytes(292), 0),
            "charge with a body": Message(G.PM_CHARGE, b"\0"),
            "auto play of 20 bytes": Message(M.PM_AUTO_PLAY, bytes(20)),
            "hand result reply status 0": Message(G.GM_HAND_RESULT_REPLY, M.words(0, 0), 0),
        }
        for name, msg in cases.items():
            with self.subTest(name), self.assertRaises(FramingError):
                M.check_client_message(msg)

    def test_prop_use_seat_bytes_must_agree(self):
        head = bytearray(64)
        head[16], head[17] = 1, 2
        with self.assertRaises(FramingError):
            G.parse_prop_use(Message(G.GM_PROP_USE, bytes(head)))


class TranscriptTest(unittest.TestCase):
    def test_every_golden_message_has_a_readable_account(self):
        for name, msg in game_golden.cases():
            with self.subTest(name):
                (again,) = decode_all(msg.encode())
                self.assertNotIn("off its layout", M.account(again))
                self.assertIn(M.id_name(msg.id), M.account(again))
                self.assertFalse(M.id_name(msg.id).startswith("0x"))

    def test_a_short_message_is_told_without_raising(self):
        for msg_id in (G.GM_DISCARD, G.GM_KONG, G.GM_TABLE_SNAPSHOT, G.GM_WIN, G.PM_AUTO_PLAY):
            self.assertIn("off its layout", M.account(Message(msg_id, b"\1")))


if __name__ == "__main__":
    unittest.main()
