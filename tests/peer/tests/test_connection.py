import os
import struct
import sys
import tempfile
import textwrap
import unittest

from veko_peer import connection as C
from veko_peer import transforms as T
from veko_peer.messages import PM_SET_TRANSFORM


class TransformModelTest(unittest.TestCase):
    def test_stream_carries_its_state_across_any_slicing(self):
        data = bytes(range(256)) * 3
        whole = T.LcgXorStream(0xBEEF)(data)
        model = T.LcgXorStream(0xBEEF)
        pieces, pos = [], 0
        for n in (1, 7, 8, 0, 300, 1000):
            pieces.append(model(data[pos:pos + n]))
            pos += n
        self.assertEqual(whole, b"".join(pieces))
        self.assertNotEqual(whole[:16], data[:16])
        self.assertEqual(data, T.LcgXorStream(0xBEEF)(whole))   # its own inverse

    def test_set_transform_layout(self):
        m = T.set_transform(1, 2, T.LCG_XOR_CODE, T.RETURN_CODE)
        self.assertEqual(m.id, PM_SET_TRANSFORM)
        self.assertEqual(struct.unpack_from("<IIII", m.body), (1, 2, 47, 1))
        self.assertEqual(m.body[16:], T.LCG_XOR_CODE + T.RETURN_CODE)
        self.assertEqual(len(T.set_transform(1, 2, T.LCG_XOR_CODE, T.LCG_XOR_CODE, cut=10).body), 16 + 94 - 10)


class DriverTest(unittest.TestCase):
    """The driver against a stand-in program: a short Python client."""

    def run_fake(self, exit_code):
        fake = textwrap.dedent("""
            import os, socket, sys
            port = int(os.environ["VEKO_PEER_PORTS"])
            s = socket.create_connection(("127.0.0.1", port), timeout=10)
            while s.recv(4096):
                pass
            sys.exit(%d)
        """ % exit_code)
        with tempfile.NamedTemporaryFile("w", suffix=".py", delete=False) as f:
            f.write(fake)
        try:
            return C.run("close_after_last", "", f.name, [sys.executable], log=lambda text: None, wait=20)
        finally:
            os.unlink(f.name)

    def test_passes_when_both_sides_do_their_part(self):
        self.assertEqual([], self.run_fake(0))

    def test_fails_on_the_program_exit_code(self):
        failures = self.run_fake(3)
        self.assertEqual(1, len(failures))
        self.assertIn("ended with 3", failures[0])

    def test_variant_required(self):
        self.assertIn("needs a variant", C.run("transform_refused", "", "x", [], log=lambda t: None)[0])


if __name__ == "__main__":
    unittest.main()
