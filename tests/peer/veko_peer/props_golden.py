"""Golden files of the prop dialogue, for the client's props object.

    python3 -m veko_peer.props_golden OUTDIR

writes NAME.bin per case (one message as it goes on the wire) in the layout
of golden.py: the server's use replies, results, states, lists and effects,
some of them malformed on purpose, and the prop-service stand-in's private
messages. `client()` lists what the props object must have written into the
directory its test names, with the value each parses to (read by
tests/test_props_native_golden.py).
"""

import struct
import sys

from . import game as G
from . import golden
from .messages import encode_text, text_field, words
from .wire import Message

# The stand-in's private ids: an event to fire, a method to fail.
PROP_TEST_FIRE_EVENT = 0xB0F0
PROP_TEST_FAIL_METHOD = 0xB0F1

OWN = "alice"
SECOND_TEXT = "二号"


def fire_action(prop, value, mode, flag, cursor=0):
    return Message(PROP_TEST_FIRE_EVENT, words(1, prop) + struct.pack("<d", value) + words(mode, flag, 0, cursor))


def fire_send(message=None):
    return Message(PROP_TEST_FIRE_EVENT, words(2) + (message.encode(False) if message else b""))


def fire_text(text):
    return Message(PROP_TEST_FIRE_EVENT, words(4, 0) + encode_text(text, 1 << 16) + b"\0")


def fire_move(dx, dy):
    return Message(PROP_TEST_FIRE_EVENT, struct.pack("<Iii", 5, dx, dy))


def fire(dispid):
    return Message(PROP_TEST_FIRE_EVENT, words(dispid))


def fail_method(slot, hresult=0x80004005):
    return Message(PROP_TEST_FAIL_METHOD, words(slot, hresult))


def use_reply_raw(step_count, steps=b"", tail=b"", mode=0, user=OWN, status=1):
    """A use reply whose step count word says step_count whatever follows."""
    body = words(11004, 1, 2, mode, 0, 30) + text_field(user, 40) + struct.pack("<i", step_count) + steps + tail
    return Message(G.GM_PROP_USE_REPLY, body, status)


def cases():
    seat_and_kind = [G.UseStep(1, 1), G.UseStep(7, 1)]
    five = b"".join(G.UseStep(1, 1).encode() for _ in range(5))
    return [
        ("use_two_steps", G.prop_use_reply(11004, 0x0000000200000001, 0, 30, OWN, seat_and_kind,
                                           ["选一家", "选一种牌"])),
        ("use_three_prompts", G.prop_use_reply(11002, 5, 0, 30, OWN, [G.UseStep(1, 1)] * 3,
                                               ["第一步", "", "第三步"])),
        ("use_long_prompt", G.prop_use_reply(11002, 5, 0, 30, OWN, [G.UseStep(1, 1)], ["长" * 200])),
        ("use_draws", G.prop_use_reply(11005, 0x0000000400000003, 3, 20, OWN, [G.UseStep(2, 0)])),
        ("use_confirm", G.prop_use_reply(11003, 9, 1, 15, OWN, [G.UseStep(3, 2)])),
        ("use_tile_kind", G.prop_use_reply(11007, 6, 0, 30, OWN, [G.UseStep(7, 1)], ["选一种牌"])),
        ("use_seat_count_9", G.prop_use_reply(11004, 1, 0, 30, OWN, [G.UseStep(1, 9)], ["选"])),
        ("use_five_steps", use_reply_raw(5, five)),
        ("use_negative_steps", use_reply_raw(-1, five)),
        ("use_steps_cut", use_reply_raw(2, G.UseStep(1, 1).encode() + bytes(10))),
        ("result_own_used", G.prop_result(OWN, 1, 2, 11004, 0, 0, 0, 1, (7, 8))),
        ("result_other_used", G.prop_result("bob", 1, 2, 11006, 0, 0, 0, 1, (7, 8))),
        ("result_own_refused", G.prop_result(OWN, 1, 2, 11004, 0, 1, 2 | 8 | 1)),
        ("result_own_refused_16", G.prop_result(OWN, 1, 2, 11004, 0, 2, 16)),
        ("result_other_refused", G.prop_result("bob", 1, 2, 11004, 0, 1, 2)),
        ("result_redraw", G.prop_result(OWN, 1, 1, 11005, 0, 0, 0, 1)),
        ("result_60000", G.prop_result("bob", 1, 2, 60000, 0, 0, 0, 1, (3, 4))),
        ("result_69999", G.prop_result("bob", 1, 2, 69999, 0, 0, 0, 1, (3, 4))),
        ("result_no_effect", G.prop_result("bob", 1, 2, 11004, 1, 0, 0, 1)),
        ("result_bad_seat", G.prop_result("bob", 7, 2, 11004, 0, 0, 0, 1)),
        ("result_bad_target", G.prop_result("bob", 1, -3, 11004, 0, 0, 0, 1)),
        ("result_kind_3", G.prop_result(OWN, 1, 2, 11004, 0, 3, 2)),
        ("prop_state", G.prop_state(1, [11001, 11002, 11005])),
        ("prop_state_overlong", Message(G.GM_PROP_STATE, words(2, 1000, 11001, 11002))),
        ("prop_list", G.prop_list([11001, 11002], "道具提示")),
        ("prop_effects", G.prop_effects([[11004], [], [11004, 11006, 11001], []])),
        ("prop_effects_overfull", Message(G.GM_PROP_EFFECTS, words(*([11004] * 24), 9, 0, 0, 0), 1)),
        ("unknown_to_service", Message(0xB0EE, words(1, 2, 3))),
        # The prop-service stand-in's private messages.
        ("fire_action", fire_action(11004, 4 + 5 * 2 ** 32, 3, 0x80, 1)),
        ("fire_send", fire_send(Message(0xB0EE, words(7)))),
        ("fire_send_null", fire_send()),
        ("fire_text", fire_text("道具到了")),
        ("fire_move", fire_move(-50, 6)),
        ("fire_flash", fire(3)),
        ("fail_set_prop_state", fail_method(6)),
        ("fail_none", fail_method(0, 0)),
        # The Wine cycle's own user is the test frame's.
        ("cycle_result_used", G.prop_result("我自己", 3, 1, 11004, 0, 0, 0, 1, (7, 8))),
        ("cycle_result_refused", G.prop_result("我自己", 3, 1, 11004, 0, 1, 2)),
    ]


# What the props object writes, with the value each parses to.
def client():
    head = G.PropHead
    return {
        # Event 1 of prop 11002 with the value 4 + 5 * 2^32, flag 0x80, chair 5.
        "prop_action": (G.parse_prop_action, head(11002, 0x0000000500000004, 1, 0x80, OWN, SECOND_TEXT, 0)),
        # use_two_steps: seat 2, then the tile kind 0x153 from the picker: sent by itself.
        "use_two_steps": (G.parse_prop_use, G.PropUse(
            head(11004, 0x0000000200000001, 5, 5, OWN, SECOND_TEXT, 2),
            [G.UseStep(1, 1, (2, -1, -1, -1, -1)), G.UseStep(7, 1, (0x153, -1, -1, -1, -1))])),
        # use_confirm sent by the confirmation window's OK before any tile was picked.
        "use_confirm": (G.parse_prop_use, G.PropUse(
            head(11003, 9, 5, 5, OWN, SECOND_TEXT, 0), [G.UseStep(3, 0, (-1, -1, -1, -1, -1))])),
    }


# What the props object sends in the Wine use cycle against the stand-in
# (the test frame's chair 3 and user "我自己").
def wine_client():
    head = G.PropHead
    me = "我自己"
    return {
        "cycle_action": (G.parse_prop_action, head(11004, 4 + 5 * 2 ** 32, 3, 0x80, me, "", 0)),
        "cycle_use": (G.parse_prop_use, G.PropUse(
            head(11004, 0x0000000200000001, 3, 3, me, "", 2),
            [G.UseStep(1, 1, (2, -1, -1, -1, -1)), G.UseStep(7, 1, (0x330, -1, -1, -1, -1))])),
    }


def write(outdir):
    golden.write(outdir, [(name, [(msg, False)]) for name, msg in cases()])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: python3 -m veko_peer.props_golden OUTDIR")
    write(sys.argv[1])
