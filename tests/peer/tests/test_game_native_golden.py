"""Game messages the client's own builders wrote parse here.

The native test client_protocol_golden_test writes them into the directory
that VEKO_NATIVE_GAME_GOLDEN names; without it this test is skipped.
"""

import os
import struct
import unittest

from veko_peer import game as G
from veko_peer import game_golden
from veko_peer import messages as M
from veko_peer.wire import decode_all

DIR = os.environ.get("VEKO_NATIVE_GAME_GOLDEN")

PARSERS = {
    "watchable": G.parse_watchable, "hand_result_reply": G.parse_hand_result_reply, "multiple": G.parse_multiple,
    "deal_reply": G.parse_deal_reply, "pass": G.parse_pass, "show_flower": G.parse_show_flower,
    "discard": G.parse_discard, "chow": G.parse_claim, "pung": G.parse_claim, "kong": G.parse_kong,
    "voice_phrase": G.parse_voice_phrase, "player_option": M.parse_player_option,
    "extra_time": G.parse_extra_time_request, "refresh": G.parse_refresh, "prop_action": G.parse_prop_action,
    "prop_use": G.parse_prop_use, "options_reply": G.parse_query_options_reply, "exchange": G.parse_exchange,
    "charge": G.parse_charge, "auto_play": G.parse_auto_play,
}


def read(name):
    with open(os.path.join(DIR, name + ".bin"), "rb") as f:
        (msg,) = decode_all(f.read())
    M.check_client_message(msg)
    return msg


@unittest.skipUnless(DIR, "VEKO_NATIVE_GAME_GOLDEN not set")
class NativeGameGoldenTest(unittest.TestCase):
    def test_every_client_message_parses_to_its_values(self):
        expected = game_golden.client()
        self.assertEqual(set(expected), set(PARSERS))
        for name, value in expected.items():
            with self.subTest(name):
                self.assertEqual(PARSERS[name](read(name)), value)

    def test_the_win_claim_carries_the_judge_result_words(self):
        claim = G.parse_win(read("win"))
        fan = [3 * i + 1 for i in range(290)]
        self.assertEqual((claim.seat, claim.serial, claim.source, claim.code), (1, 10, 2, 0x153))
        self.assertEqual((claim.hand_shape, claim.meld_count, claim.declared_melds), (fan[129], fan[259], fan[288]))
        melds = b"".join(claim.melds)
        self.assertEqual(list(struct.unpack("<78i", melds)), fan[130:208])
        self.assertEqual([w for t in claim.tiles for w in t], fan[208:259])

        none = G.parse_win(read("win_none"))
        self.assertEqual((none.serial, none.source, none.code, none.hand_shape), (11, 1, 0x161, -1))


if __name__ == "__main__":
    unittest.main()
