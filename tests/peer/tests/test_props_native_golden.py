"""Prop messages the client's props object wrote parse here to their values.

The native test props_item_test writes them into the directory that
VEKO_NATIVE_PROPS_GOLDEN names; without it this test is skipped.
"""

import os
import unittest

from veko_peer import messages as M
from veko_peer import props_golden
from veko_peer.wire import decode_all

DIR = os.environ.get("VEKO_NATIVE_PROPS_GOLDEN")


def read(name):
    with open(os.path.join(DIR, name + ".bin"), "rb") as f:
        (msg,) = decode_all(f.read())
    M.check_client_message(msg)
    return msg


@unittest.skipUnless(DIR, "VEKO_NATIVE_PROPS_GOLDEN not set")
class NativePropsGoldenTest(unittest.TestCase):
    def test_every_prop_message_parses_to_its_values(self):
        for name, (parse, value) in props_golden.client().items():
            with self.subTest(name):
                self.assertEqual(parse(read(name)), value)


if __name__ == "__main__":
    unittest.main()
