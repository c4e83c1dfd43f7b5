"""Prop messages the props object sent in the Wine use cycle against the
prop-service stand-in parse here to their values.

props_cycle_wine_test writes them into the directory that
VEKO_WINE_PROPS_GOLDEN names; without it this test is skipped.
"""

import os
import unittest

from veko_peer import messages as M
from veko_peer import props_golden
from veko_peer.wire import decode_all

DIR = os.environ.get("VEKO_WINE_PROPS_GOLDEN")


@unittest.skipUnless(DIR, "VEKO_WINE_PROPS_GOLDEN not set")
class WinePropsGoldenTest(unittest.TestCase):
    def test_the_cycles_messages_parse_to_their_values(self):
        for name, (parse, value) in props_golden.wine_client().items():
            with self.subTest(name):
                with open(os.path.join(DIR, name + ".bin"), "rb") as f:
                    (msg,) = decode_all(f.read())
                M.check_client_message(msg)
                self.assertEqual(parse(msg), value)


if __name__ == "__main__":
    unittest.main()
