"""The charge and exchange requests the table's dialogs sent under Wine parse here.

The Wine test gamedlg_wine_test writes them into the directory that
VEKO_GAMEDLG_SENT names; without it this test is skipped.
"""

import os
import unittest

from veko_peer import game as G
from veko_peer import messages as M
from veko_peer.wire import decode_all

DIR = os.environ.get("VEKO_GAMEDLG_SENT")

EXPECTED = {
    "charge": (G.parse_charge, None),
    "exchange_rounded": (G.parse_exchange, G.Exchange(120, False)),
    "exchange_offer": (G.parse_exchange, G.Exchange(30, True)),
}


@unittest.skipUnless(DIR, "VEKO_GAMEDLG_SENT not set")
class GameDialogsSentTest(unittest.TestCase):
    def test_each_request_parses_to_what_the_dialog_was_given(self):
        for name, (parse, value) in EXPECTED.items():
            with self.subTest(name):
                with open(os.path.join(DIR, name + ".bin"), "rb") as f:
                    (msg,) = decode_all(f.read())
                M.check_client_message(msg)
                self.assertEqual(parse(msg), value)


if __name__ == "__main__":
    unittest.main()
