import struct
import unittest
import zlib

from veko_peer.wire import (Message, StreamDecoder, FramingError, encode, decode_all, header_size,
                            COMPRESSED_BIT, ERROR_ID)


class FramingTest(unittest.TestCase):
    def test_header_size_follows_the_reply_bit(self):
        self.assertEqual(header_size(0x200), 8)
        self.assertEqual(header_size(0x40000200), 8)
        self.assertEqual(header_size(0x80000200), 12)
        self.assertEqual(header_size(ERROR_ID), 12)

    def test_encode_writes_status_only_for_replies(self):
        self.assertEqual(encode(0x201), bytes.fromhex("01020000 00000000"))
        self.assertEqual(encode(0x80000200, b"\x01", 7), bytes.fromhex("00020080 01000000 07000000 01"))

    def test_every_slicing_decodes_the_same_messages(self):
        msgs = [Message(0x201), Message(0x80000200, b"abc", 1), Message(0xB016, bytes(range(16))),
                Message(ERROR_ID, b"bye\0", 4), Message(0x8000B003, bytes(40), 0xFFFFFFFF)]
        stream = b"".join(m.encode(compress=(i == 2)) for i, m in enumerate(msgs))
        for step in (1, 3, 5, 8, 13, len(stream)):
            dec = StreamDecoder()
            got = []
            for i in range(0, len(stream), step):
                got += dec.feed(stream[i:i + step])
            self.assertEqual(got, msgs, "step %d" % step)
            self.assertEqual(dec.pending(), b"")

    def test_compressed_body_expands_with_status_kept(self):
        body = b"hello " * 50
        wire = encode(0x80000200, body, 3, compress=True)
        wire_id, length, status, stated = struct.unpack_from("<IIII", wire)
        self.assertEqual(wire_id, 0xC0000200)
        self.assertEqual((length, status, stated), (len(wire) - 12, 3, len(body)))
        (m,) = decode_all(wire)
        self.assertEqual((m.id, m.status, m.body, m.wire_id), (0x80000200, 3, body, 0xC0000200))

    def test_error_notice_with_bit_30_is_not_expanded(self):
        (m,) = decode_all(encode(ERROR_ID, b"\x01\x02", 1))
        self.assertEqual(m.body, b"\x01\x02")
        with self.assertRaises(FramingError):
            encode(ERROR_ID, b"x", 1, compress=True)

    def test_bad_compressed_bodies_are_framing_errors(self):
        z = zlib.compress(b"12345")
        cases = {
            "shorter than 4": encode(0xB001 | COMPRESSED_BIT, b"\x01\x02"),
            "wrong stated size": encode(0xB001 | COMPRESSED_BIT, struct.pack("<I", 6) + z),
            "corrupt stream": encode(0xB001 | COMPRESSED_BIT, struct.pack("<I", 5) + z[:-2] + b"\0\0"),
        }
        for name, wire in cases.items():
            with self.subTest(name), self.assertRaises(FramingError):
                decode_all(wire)

    def test_leftover_bytes_and_huge_lengths_are_errors(self):
        with self.assertRaises(FramingError):
            decode_all(encode(0x201) + b"\x01\x02\x03")
        with self.assertRaises(FramingError):
            StreamDecoder(max_body=1 << 20).feed(struct.pack("<II", 0xB004, (1 << 20) + 1))

    def test_describe_names_the_message(self):
        text = Message(0x80000200, b"\x01\x00", 1, wire_id=0xC0000200).describe()
        self.assertIn("PM_LOGON_REPLY", text)
        self.assertIn("status 1", text)
        self.assertIn("0xC0000200", text)


if __name__ == "__main__":
    unittest.main()
