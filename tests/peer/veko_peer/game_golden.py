"""Golden files of the game messages the server sends, for the client's views.

    python3 -m veko_peer.game_golden OUTDIR

writes NAME.bin (one message as it goes on the wire) per case, in the
layout of golden.py (with NAME.plain and manifest.txt). The contents are fixed: the client's test
checks every field it reads. `CLIENT` lists what the client's own builders
must have written into the directory its test names (read by
tests/test_game_native_golden.py).
"""

import struct
import sys

from . import game as G
from . import golden
from . import messages as M
from .messages import words

PLAYERS = [M.Player("alice", "Alice", 1, 1000, 10, 11), M.Player("鲍勃", "Bob", 2, 2000, 20, 21),
           M.Player("carol", "卡萝尔", 3, 3000, 30, 31)]
DEAL = [0x101, 0x111, 0x121, 0x131, 0x141, 0x151, 0x161, 0x171, 0x181, 0x201, 0x211, 0x221, 0x231, 0x241]


def fan_pattern():
    """A FAN_RESULT whose word i is 3 i + 1, so any misplaced word shows."""
    return b"".join(struct.pack("<I", 3 * i + 1) for i in range(290))


def snapshot():
    s = G.Snapshot(phase=4, counters=(5, 6, 7, 8), wall_size=136, table_value=9, last_discard_seat=2,
                   last_discard=0x153, last_kong_seat=1, last_kong=0x201, dealer=2, dice=11,
                   wall_stacks=(10, 11, 12, 13), indicator=0x251, wild=0x261, player_flags=(0, 4, 32, 64),
                   ready_state=(0, 1, 2, 0), first_turn=(1, 0, 0, 0), own_watchable=1, own_requests_left=2,
                   own_win_restriction=3, own_kong_permission=1, hand_counts=(13, 10, 7, 13),
                   own_hand=DEAL[:13], scores=(100, -50, -25, -25),
                   kept=((1, 2, 3, 4), (5, 6, 7, 8), (9, 10, 11, 12)), dim_index=(0, 3, 5, 0),
                   banker_countdown=15)
    s.melds[1] = [G.meld([0x201, 0x202, 0x203, 0x204], 4)]
    s.melds[2] = [G.meld([0x112, 0x122, 0x132], 1), G.meld([0x341, 0x342, 0x343], 2)]
    s.rivers[2] = [0x111, 0x153]
    s.rivers[0] = list(range(0x300, 0x300 + 48))
    s.flowers[3] = [0x501, 0x511]
    s.claims[2] = [(0x122, 1), (0x341, 0)]
    return G.table_snapshot(s)


def cases():
    steps = [G.UseStep(1, 1, (3,)), G.UseStep(3, 2, (0x153, 0x211))]
    return [
        ("base_info", M.build_base_info(PLAYERS, game_type=2, word1=7, tile_set=0x3F, word4=8, deal=(2, 3, 1))),
        ("table_info", M.build_table_info("第一桌", flags=0x246, option=1, numbers=(3, 4), extra_time=2,
                                          min_fan=8, charge=5)),
        ("ready_reply", G.ready_reply(1, voice=2, watchable=1, kept=9, banker=0, counters=(5, 6, 7, 8),
                                      countdown=10)),
        ("fan_data", G.fan_data(3, 0x1234, b"[Info]\r\nVersion=3\r\n")),
        ("seating", G.seating([2, 0, 1], banker=2, claim_mask=0x0F0F0F0F)),
        ("round_wind", G.round_wind(2)),
        ("watchable_reply", G.watchable_reply(2, 1, DEAL)),
        ("hand_result", G.hand_result(G.HandResult(
            True, 2, 1, 0x153, [-8, -16, 24, 0], [992, 1984, 3024, 0], [DEAL[:4], [], DEAL, []], 1, 15,
            fan_pattern()))),
        ("hand_result_draw", G.hand_result(G.HandResult(False, 0, 0, 0, wait_seconds=9))),
        ("quit_mode", G.quit_mode(0, 1)),
        ("multiple_offer", G.multiple_offer(3, 1, 2, 10)),
        ("multiple_reply", G.multiple_reply([0, 1, 2, 3], 2)),
        ("award", G.award(-1, 5, 1, 0, b"rest")),
        ("build_wall", G.build_wall([18, 17, 17])),
        ("dice", G.dice(1, [3, 5], throw_flag=True)),
        ("deal", G.deal(0, 8, DEAL)),
        ("wild_tile", G.wild_tile(True, 3, 0x251, 0x261)),
        ("operation", G.operation(0, 11, G.OP_OWN_TURN | G.OP_WIN, 15)),
        ("operation_settled", G.operation_settled(11, G.OP_PUNG | G.OP_KONG)),
        ("show_flower", G.show_flower(2, 12, 0x501)),
        ("discard", G.discard(1, 13, 0x153, 1)),
        ("draw_tile", G.draw_tile(0, 4, False, 2, 0x2A1)),
        ("call", G.call(1, 0x181, 2, 1, 3, 1)),
        ("chow", G.chow(2, 14, 0x122, [0x112, 0x122, 0x132])),
        ("pung", G.pung(0, 15, 0x341, [0x341, 0x342, 0x343])),
        ("kong", G.kong(1, 16, 0x201, G.KONG_ADDED, [0x201, 0x202, 0x203, 0x204])),
        ("win_accepted", G.win_reply(2, 2, 0x153, 0x21)),
        ("win_refused", G.win_reply(1, 2, 0x153, 0, accepted=False, hand=DEAL[:5], show_ms=3000)),
        ("snapshot", snapshot()),
        ("voice_phrase", G.voice_phrase(2, "鲍勃", 1, 3, 10002)),
        ("notice_chat", G.table_notice(G.NOTICE_CHAT, "你好")),
        ("notice_pause", G.table_notice(G.NOTICE_PAUSE, pause_ms=600)),
        ("player_option", G.player_option(2, 3, 5)),
        ("seat_effect", G.seat_effect(1, 7)),
        ("extra_time_reply", G.extra_time_reply(0, 15, 2)),
        ("props_enable", G.props_enable(True)),
        ("fan_helper", G.fan_helper(False)),
        ("prop_state", G.prop_state(1, [11001, 11002, 11005])),
        ("hand_codes", G.hand_codes([0x111, 0x112], [0x113, 0x114])),
        ("prop_find_info", G.prop_find_info(0x152, [1, 2, 3, 4], 9)),
        ("call_state", G.call_state(1, 0, True)),
        ("prop_effects", G.prop_effects([[11001], [], [11002, 11003], []])),
        ("prop_list", G.prop_list([11001, 11002], "道具提示")),
        ("prop_use_reply", G.prop_use_reply(11004, 0x0000000200000001, 0, 30, "alice", steps,
                                            ["选一家", "选两张牌"])),
        ("prop_result", G.prop_result("bob", 1, 2, 11005, 0, 1, 6, 1, (7, 8))),
        ("advert", G.advert(2000110, words(5))),
        ("exchange_offer", G.exchange_offer(100, 1000)),
        ("exchange_reply", G.exchange_reply("alice", 5000, 6, status=2)),
        ("notice", G.notice(100, "兑换")),
        ("player_money", G.player_money("鲍勃", 777)),
        ("charge_offer", G.charge_offer((100, 200), (10, 20, 3), 0)),
        ("charge_reply", G.charge_reply("alice", (5, 6), 999, 7, 1, status=0)),
    ]


# What the client's builders write, with the value each parses to.
def client():
    head = G.PropHead
    return {
        "watchable": G.Watchable(1, 1),
        "hand_result_reply": G.HandResultReply(1, 77),
        "multiple": G.MultipleChoice(1, 2),
        "deal_reply": 1,
        "pass": G.Pass(1, 9),
        "show_flower": G.Flower(1, 4, 0x501),
        "discard": G.Discard(1, 5, 0x153),
        "chow": G.Claim(G.GM_CHOW, 1, 6, 0x122, (0x112, 0x122, 0x132)),
        "pung": G.Claim(G.GM_PUNG, 1, 7, 0x341, (0x341, 0x342, 0x343)),
        "kong": G.Kong(1, 8, 0x201, G.KONG_CONCEALED, (0x201, 0x202, 0x203, 0x204)),
        "voice_phrase": G.VoicePhrase(1, "鲍勃", 2, 10003),
        "player_option": M.PlayerOption(1, 3, 2),
        "extra_time": 1,
        "refresh": None,
        "prop_action": head(11001, 0x0000000500000004, 1, 0x80, "alice", "二号", 0),
        "prop_use": G.PropUse(head(11004, 0x1122334455667788, 2, 2, "alice", "", 1),
                              [G.UseStep(1, 1, (3, -1, -1, -1, -1)), G.UseStep(3, 2, (0x153, 0x211, -1, -1, -1))]),
        "options_reply": G.OptionsReply((1, 2, 3, 4), G.Settings(1, 1, 0, "C:\\VEKO\\截图", 1, 3, 0, 1, 0)),
        "exchange": G.Exchange(1234, True),
        "charge": None,
        "auto_play": G.AutoPlay(2, "alice"),
    }


def write(outdir):
    golden.write(outdir, [(name, [(msg, False)]) for name, msg in cases()])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: python3 -m veko_peer.game_golden OUTDIR")
    write(sys.argv[1])
