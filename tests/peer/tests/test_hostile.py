import struct
import unittest
import zlib

from veko_peer import hostile as H
from veko_peer import messages as M
from veko_peer.wire import Message, StreamDecoder, FramingError, COMPRESSED_BIT


def body_of(case):
    (msg,) = H.messages_of(case)
    return msg.body


class HostileTableTest(unittest.TestCase):
    def test_cases_are_named_once_and_every_layout_has_its_framing_cases(self):
        cases = H.all_cases()
        names = [c.name for c in cases]
        self.assertEqual(len(names), len(set(names)))
        for lay in H.LAYOUTS:
            mine = {c.name.split(":", 1)[1] for c in cases if c.layout is lay}
            self.assertTrue({"header-1MiB+1", "dropped-after", "dropped-inside"} <= mine, lay.name)
            if lay.id != M.PM_ERROR:
                self.assertTrue({"compressed-short", "compressed-long", "compressed-garbage"} <= mine, lay.name)

    def test_sound_bodies_follow_the_peers_own_layouts(self):
        for lay in H.LAYOUTS:
            fields = M.summary(lay.build(H.Hand()))
            self.assertFalse(fields and fields.startswith("off its layout"), "%s: %s" % (lay.name, fields))

    def test_roles_make_their_values_at_their_offsets(self):
        cases = {c.name: c for c in H.all_cases()}
        discard = body_of(cases["GM_DISCARD:seat@0=-1"])
        self.assertEqual(struct.unpack_from("<I", discard, 0)[0], 0xFFFFFFFF)
        self.assertEqual(cases["GM_DISCARD:seat@0=-1"].expect, H.DROP)
        self.assertEqual(struct.unpack_from("<I", body_of(cases["GM_DISCARD:tile@8=0xA11"]), 8)[0], 0xA11)
        self.assertEqual(len(body_of(cases["GM_DISCARD:short"])), 15)
        # A tail count carries as many elements as it says, up to capacity + 1.
        deal = body_of(cases["GM_DEAL:count@8=cap+1"])
        self.assertEqual((struct.unpack_from("<I", deal, 8)[0], len(deal)), (21, 12 + 21 * 4))
        deal = body_of(cases["GM_DEAL:count@8=max"])
        self.assertEqual((struct.unpack_from("<I", deal, 8)[0], len(deal)), (0xFFFFFFFF, 12 + 20 * 4))
        # A fixed-width text filled without its NUL; the rest of the body stays.
        status = body_of(cases["PM_USER_STATUS:text@0/20-no-nul"])
        self.assertEqual(status[:20], b"A" * 20)
        self.assertEqual(len(status), 44)
        # A value the field gives a meaning is a sound edge, not a drop.
        self.assertEqual(cases["GM_DRAW_TILE:tile@16=0x0"].expect, H.EDGE)
        self.assertEqual(cases["GM_AWARD:seat@0=-1"].expect, H.EDGE)

    def test_framing_cases_break_the_stream_as_named(self):
        cases = {c.name: c for c in H.all_cases()}
        for how in ("short", "long", "garbage"):
            (wire,) = H.messages_of(cases["GM_DISCARD:compressed-%s" % how])
            self.assertEqual(struct.unpack_from("<I", wire)[0], M.GM_DISCARD | COMPRESSED_BIT)
            with self.assertRaises(FramingError):
                StreamDecoder().feed(wire)
        (head,) = H.messages_of(cases["GM_OPERATION_REPLY:header-1MiB+1"])
        self.assertEqual(struct.unpack("<III", head)[1], (1 << 20) + 1)
        (half,) = H.messages_of(cases["GM_DISCARD:dropped-inside"])
        self.assertEqual(half, Message(M.GM_DISCARD, body_of(cases["GM_DISCARD:dropped-after"])).encode()[:12])
        self.assertTrue(cases["GM_DISCARD:dropped-inside"].drop_after)
        # The sound stream of the compressed short case would expand to its body.
        (wire,) = H.messages_of(cases["GM_DISCARD:compressed-short"])
        self.assertEqual(len(zlib.decompress(wire[12:])), 16)

    def test_model_cases_are_dropped_game_cases(self):
        cases = H.model_cases()
        self.assertGreater(len(cases), 400)
        for c in cases:
            self.assertEqual(c.expect, H.DROP, c.name)
            self.assertTrue(H.is_game(c.id), c.name)
            self.assertFalse(c.layout.may_end, c.name)


if __name__ == "__main__":
    unittest.main()
