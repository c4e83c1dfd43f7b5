"""The tip message the peer sends: its layout and its bounded texts."""

import struct
import unittest

from veko_peer import connection, tip


class TipMessageTest(unittest.TestCase):
    def test_layout(self):
        m = tip.tip_message("每日提示", "http://example.test/", 420, 300)
        self.assertEqual(m.id, 0x249)
        self.assertEqual(len(m.body), 648)
        self.assertEqual(m.body[:8], "每日提示".encode("gbk"))
        self.assertEqual(m.body[8], 0)
        self.assertEqual(m.body[128:128 + 20], b"http://example.test/")
        self.assertEqual(struct.unpack("<II", m.body[640:]), (420, 300))

    def test_texts_keep_their_nul(self):
        m = tip.tip_message("x" * 500, "y" * 900, 1, 2)
        self.assertEqual(m.body[127], 0)
        self.assertEqual(m.body[128 + 511], 0)
        self.assertEqual(len(m.body), 648)

    def test_the_case_is_registered(self):
        self.assertIn("tip", connection.CASES)


if __name__ == "__main__":
    unittest.main()
