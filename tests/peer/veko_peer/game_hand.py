"""A whole hand against the client's game object (the client's side: the
PeerCase test of client/tests/game_hand_cases_wine.cpp), run by the
connection's driver:

    python3 -m veko_peer.game_hand game_hand --program client.exe [--runner wine-run]

The peer deals a four-player hand from a table model of its own (every
seat's hand, melds, river and flowers, the wall's count, the wild code and
the scores), plays it through: set-up, the table record with the ready
flag, ready replies, seating, wind, the wall, dice, the deal, the wild
tile, the start notice, the own discards (the client picks them as a
click would), a concealed kong and its replacement, a claim the client
passes, a chow, a pung, a flower and its replacement, a refused win claim
of another seat, a self-drawn win,
the end notice and the result, and expects exactly the client's replies
the hand calls for. The client then reports its model (MODEL), which must
equal the peer's (in the played hands its seen counts too).
"""

import struct
import sys

from . import connection as C
from . import game as G
from . import messages as M
from .demo_rules import kind_index
from .scenario import ScenarioError
from .wire import Message

MODEL = 0x7E04
OWN = 0
OP_CHOW, OP_PUNG, OP_OWN_TURN = 0x1, 0x2, 0x20
MELD_CHOW, MELD_PUNG, MELD_CONCEALED_KONG = 1, 2, 5
TILES = 144  # every suit, flowers and seasons too (tile set 0x7F)
WILD = 0x32F


def code(suit, rank, copy):
    return (suit << 8) | (rank << 4) | copy


def kind(c):
    return (c >> 8) & 0xF, (c >> 4) & 0xF


class Table:
    """The peer's model of the hand. With known (the seats whose hands the
    client knows) it keeps the seen counts too: the model's per kind index
    (discards; a chow's two hand tiles, two of a pung's kind, a concealed
    kong's four) and the client's marks per kind (the wild-tile indicator,
    the draws of a known hand, and of a hand not known its discards,
    flowers and the tiles of its melds but the claimed one)."""

    def __init__(self, hands, known=None):
        self.hands = [list(h) for h in hands]
        self.melds = [[] for _ in range(4)]
        self.rivers = [[] for _ in range(4)]
        self.flowers = [[] for _ in range(4)]
        self.wall = TILES - sum(len(h) for h in hands)
        self.scores = [0] * 4
        self.known = known
        self.seen = [0] * 34 if known is not None else None
        self.marks = {}

    def _saw(self, c, n=1):
        if self.seen is not None:
            self.seen[kind_index(*kind(c))] += n

    def _marked(self, seat, c, known):
        if self.known is not None and (seat in self.known) == known:
            self.marks[kind(c)] = self.marks.get(kind(c), 0) + 1

    def indicator(self, c):
        self.wall -= 1
        if self.known is not None:
            self.marks[kind(c)] = self.marks.get(kind(c), 0) + 1

    def draw(self, seat, c):
        self.hands[seat].append(c)
        self.wall -= 1
        self._marked(seat, c, True)

    def discard(self, seat, c):
        self.hands[seat].remove(c)
        self.rivers[seat].append(c)
        self._saw(c)
        self._marked(seat, c, False)

    def claim(self, seat, from_seat, claimed, codes, meld_type):
        self.rivers[from_seat].remove(claimed)
        for c in codes:
            if c != claimed:
                self.hands[seat].remove(c)
                self._marked(seat, c, False)
                if meld_type == MELD_CHOW:
                    self._saw(c)
        if meld_type == MELD_PUNG:
            self._saw(claimed, 2)
        self.melds[seat].append((meld_type, sorted(codes)))

    def kong(self, seat, codes):
        for c in codes:
            self.hands[seat].remove(c)
            self._marked(seat, c, False)
        self._saw(codes[-1], 4)
        self.melds[seat].append((MELD_CONCEALED_KONG, sorted(codes)))

    def flower(self, seat, c):
        self.hands[seat].remove(c)
        self.flowers[seat].append(c)
        self._marked(seat, c, False)


def read_model(msg):
    """The client's MODEL: per seat hand, melds, river, flowers and score,
    then the wall's count and the wild code."""
    body, at = msg.body, 0

    def u32():
        nonlocal at
        if at + 4 > len(body):
            raise ScenarioError("the model report ends early at byte %d" % at)
        (v,) = struct.unpack_from("<I", body, at)
        at += 4
        return v

    def tiles():
        return [u32() for _ in range(u32())]

    seats = []
    for _ in range(u32()):
        hand = tiles()
        melds = []
        for _ in range(u32()):
            meld_type = u32()
            melds.append((meld_type, sorted(tiles())))
        river = tiles()
        flowers = tiles()
        score = struct.unpack("<i", struct.pack("<I", u32()))[0]
        seats.append((sorted(hand), melds, river, flowers, score))
    wall = u32()
    wild = u32()
    seen = [struct.unpack("<i", struct.pack("<I", u32()))[0] for _ in range(34)]
    marks = {}
    for _ in range(u32()):
        suit, rank, n = u32(), u32(), u32()
        marks[(suit, rank)] = n
    return seats, wall, wild, seen, marks


def compare(table, report):
    seats, wall, wild, seen, marks = report
    problems = []
    if len(seats) != 4:
        problems.append("%d seats reported, 4 expected" % len(seats))
    for s, (hand, melds, river, flowers, score) in enumerate(seats[:4]):
        want = (sorted(table.hands[s]), table.melds[s], table.rivers[s], table.flowers[s], table.scores[s])
        got = (hand, melds, river, flowers, score)
        for what, w, g in zip(("hand", "melds", "river", "flowers", "score"), want, got):
            if w != g:
                problems.append("seat %d %s: peer %s, client %s" % (s, what, w, g))
    if wall != table.wall:
        problems.append("wall: peer %d tiles, client %d" % (table.wall, wall))
    if wild != WILD:
        problems.append("wild code: peer 0x%X, client 0x%X" % (WILD, wild))
    if table.seen is not None and seen != table.seen:
        problems.append("seen counts by kind index: peer %s, client %s" % (table.seen, seen))
    if table.known is not None and marks != table.marks:
        problems.append("seen marks by kind: peer %s, client %s" % (sorted(table.marks.items()), sorted(marks.items())))
    if problems:
        raise ScenarioError("the client's model differs:\n  " + "\n  ".join(problems))


# Ids whose bodies the client reads, sent with an empty body by the
# bad-bodies hand: each is dropped (one log line) and the hand goes on.
BAD_BODY_IDS = (0xB001, 0xB002, 0x8000B003, 0xB004, 0xB005, 0xB006, 0x8000B007, 0xB008, 0xB009, 0xB00A,
                0x8000B00A, 0xB00B, 0xB010, 0xB011, 0xB012, 0xB013, 0xB014, 0x8000B014, 0xB015, 0xB016,
                0xB017, 0xB018, 0xB019, 0xB01A, 0xB01B, 0x8000B01C, 0xB01D, 0xB020, 0xB021, 0xB022,
                0xB023, 0x8000B032, 0xB05B, 0xB05C, 0xB060, 0x8000B061, 0xB062, 0xB063, 0x8000B065,
                0xB093, 0x8000B094, 0x8000B095)


def bad_bodies():
    return [Message(i, b"", 1 if i & 0x80000000 else 0) for i in BAD_BODY_IDS]


# How the log names a dropped message: by its id and size; the second
# set-up (GM_BASE_INFO, id 0xB001) by the handler that ignores it.
SECOND_SET_UP = "【CMainFrame::OnReqBaseInfo】the table is set up already"


def bad_bodies_logged(log):
    """The program's log holds one line for each dropped message, naming it."""
    problems = []
    for i in BAD_BODY_IDS:
        name = SECOND_SET_UP if i == 0xB001 else "消息(0x%08X，0字节)" % i
        named = [line for line in log.splitlines() if name in line]
        if len(named) != 1:
            problems.append("%s: %d lines %s" % (name, len(named), named))
    if problems:
        raise ScenarioError("not one line for each dropped message:\n  " + "\n  ".join(problems))


def play_hand(peer, watching=False, bad=False, close_in_deal=False, accepted=False, report=True):
    """The hand; a watching client (chair 4: seat 0 watched) sends nothing,
    the peer plays seat 0's discards itself and shows the watched hand.
    accepted: the client is connected already (a program that logged on);
    report: the client reports its model at the end, then closes."""
    if not accepted:
        peer.accept(C.CONNECT_TIMEOUT)
    hands = [
        # seat 0, the banker and the own seat: 1-9m and 1-5s, no pairs
        [code(0, r, 1) for r in range(9)] + [code(1, r, 1) for r in range(5)],
        # seat 1: four east winds, 6-9s, 1-5p
        [code(3, 0, c) for c in range(1, 5)] + [code(1, r, 1) for r in range(5, 9)] + [code(2, r, 1) for r in range(5)],
        # seat 2: 7s 8s, two red dragons, 6-9p, 1-5m
        [code(1, 6, 2), code(1, 7, 2), code(4, 0, 1), code(4, 0, 2)] + [code(2, r, 1) for r in range(5, 9)]
        + [code(0, r, 2) for r in range(5)],
        # seat 3: two red, three green, three white dragons, 6-9m, 9s
        [code(4, 0, 3), code(4, 0, 4)] + [code(4, 1, c) for c in (1, 2, 3)] + [code(4, 2, c) for c in (1, 2, 3)]
        + [code(0, r, 2) for r in range(5, 9)] + [code(1, 8, 2)],
    ]
    # The seen counts are followed in the played hand (the own hand known).
    t = Table(hands, known=None if watching else {OWN})
    players = [M.Player("p%d" % s, "p%d" % s) for s in range(4)]
    serial = 0

    def next_serial():
        nonlocal serial
        serial += 1
        return serial

    peer.send(M.build_base_info(players, tile_set=0x7F, deal=(2, 3, 3)))
    if not watching:
        option = M.parse_player_option(peer.expect(M.GM_PLAYER_OPTION, strict=True))
        if (option.seat, option.code) != (OWN, 3):
            raise ScenarioError("player option %s, expected seat 0 code 3" % (option,))
    peer.send(M.build_table_info("hand", flags=0x40))
    if not watching:
        ready = M.parse_ready(peer.expect(M.GM_READY, strict=True))
        if ready.seat != OWN or ready.revision != 1001:
            raise ScenarioError("ready %s, expected seat 0 revision 1001" % (ready,))
    for s in range(4):
        peer.send(G.ready_reply(s, watchable=1, banker=0, counters=(1, 0, 0, 0)))
    peer.send(G.seating([0, 1, 2, 3], 0, 0xFFFFFFFF))
    peer.send(G.round_wind(0))
    peer.send(G.build_wall([18, 18, 18, 18]))
    peer.send(G.dice(0, [3, 4]))
    peer.send(G.deal(0, 7, hands[OWN]))
    if close_in_deal:
        peer.close()
        return None
    if not watching and G.parse_deal_reply(peer.expect(G.GM_DEAL_REPLY, timeout=30, strict=True)) != OWN:
        raise ScenarioError("the deal reply names another seat")
    t.indicator(code(3, 1, 1))
    peer.send(G.wild_tile(True, 0, code(3, 1, 1), WILD))
    peer.send(G.table_notice(3))
    if bad:
        # bad: True for the empty bodies, or the messages to send
        for m in (bad_bodies() if bad is True else bad):
            peer.send(m)

    def own_turn():
        s = next_serial()
        peer.send(G.operation(OWN, s, OP_OWN_TURN, 15))
        if watching:
            code_ = t.hands[OWN][-1]
        else:
            d = G.parse_discard(peer.expect(M.GM_DISCARD, timeout=30, strict=True))
            if (d.seat, d.serial) != (OWN, s) or d.code not in t.hands[OWN]:
                raise ScenarioError("own discard %s: not seat 0, serial %d, a tile of the hand" % (d, s))
            code_ = d.code
        t.discard(OWN, code_)
        peer.send(G.discard(OWN, s, code_))

    own_turn()
    if watching:
        peer.send(G.watchable_reply(OWN, 1, t.hands[OWN]))
    # Seat 1 draws, declares its four east winds, draws the replacement and
    # discards 6s; the client cannot pung it and passes.
    t.draw(1, code(2, 5, 2))
    peer.send(G.draw_tile(1, 1, True, 0, 0))
    east = [code(3, 0, c) for c in range(1, 5)]
    t.kong(1, east)
    peer.send(G.kong(1, next_serial(), east[0], 1, east))
    t.draw(1, code(2, 6, 2))
    peer.send(G.draw_tile(1, 4, False, 0, 0))
    s6 = code(1, 5, 1)
    t.discard(1, s6)
    peer.send(G.discard(1, next_serial(), s6))
    s = next_serial()
    peer.send(G.operation(OWN, s, OP_PUNG, 15))
    if not watching:
        p = G.parse_pass(peer.expect(G.GM_OPERATION_REPLY, timeout=30, strict=True))
        if (p.seat, p.serial) != (OWN, s):
            raise ScenarioError("pass %s, expected seat 0 serial %d" % (p, s))
    # Seat 2 chows it and discards a red dragon, which seat 3 pungs.
    chow = [s6, code(1, 6, 2), code(1, 7, 2)]
    t.claim(2, 1, s6, chow, MELD_CHOW)
    peer.send(G.chow(2, next_serial(), s6, chow))
    red = code(4, 0, 1)
    t.discard(2, red)
    peer.send(G.discard(2, next_serial(), red))
    pung = [red, code(4, 0, 3), code(4, 0, 4)]
    t.claim(3, 2, red, pung, MELD_PUNG)
    peer.send(G.pung(3, next_serial(), red, pung))
    t.discard(3, code(1, 8, 2))
    peer.send(G.discard(3, next_serial(), code(1, 8, 2)))
    # The own draw and discard.
    t.draw(OWN, code(2, 7, 2))
    peer.send(G.draw_tile(OWN, 1, True, 0, code(2, 7, 2)))
    own_turn()
    # Seat 1 draws a flower, shows it and draws the replacement; discards 1p.
    flower = code(5, 0, 1)
    t.draw(1, flower)
    peer.send(G.draw_tile(1, 1, True, 0, 0))
    t.flower(1, flower)
    peer.send(G.show_flower(1, next_serial(), flower))
    t.draw(1, code(2, 8, 2))
    peer.send(G.draw_tile(1, 4, False, 0, 0))
    t.discard(1, code(2, 0, 1))
    peer.send(G.discard(1, next_serial(), code(2, 0, 1)))
    # Seat 3 claims a win the server refuses: its hand is shown for a while
    # (and hidden again); the claim changes nothing else.
    peer.send(G.win_reply(3, 3, t.hands[3][-1], accepted=False, hand=t.hands[3], show_ms=400))
    # Seat 2 draws its winning tile and wins.
    win = code(0, 5, 3)
    t.draw(2, win)
    peer.send(G.draw_tile(2, 1, True, 0, 0))
    peer.send(G.win_reply(2, 2, win))
    peer.send(G.table_notice(2))
    t.scores = [-8, -8, 24, -8]
    result = G.HandResult(won=True, winner=2, source=2, win_tile=win, score_delta=t.scores,
                          money=[100, 100, 100, 100], hands=[list(h) for h in t.hands])
    peer.send(G.hand_result(result))
    if not watching:
        reply = G.parse_hand_result_reply(peer.expect(G.GM_HAND_RESULT_REPLY, timeout=30, strict=True))
        if reply.seat != OWN:
            raise ScenarioError("hand result reply %s, expected seat 0" % (reply,))
    if report:
        # Strict: a watching client sent nothing before its report.
        compare(t, read_model(peer.expect(MODEL, timeout=30, strict=True)))
        peer.expect_close(timeout=30)
    return t


def play_snapshot(peer, phase, watching=False):
    """Joining a running hand: the set-up and the table record without the
    ready flag, then a snapshot of the phase; outside look-on a snapshot of
    the deal is answered with the deal reply. The hand then ends with a
    result (a draw), so that the client reports its model."""
    peer.accept(C.CONNECT_TIMEOUT)
    players = [M.Player("p%d" % s, "p%d" % s) for s in range(4)]
    peer.send(M.build_base_info(players, tile_set=0x7F, deal=(2, 3, 3)))
    if not watching:
        M.parse_player_option(peer.expect(M.GM_PLAYER_OPTION, strict=True))
    peer.send(M.build_table_info("joined", flags=0))
    hands = [[code(0, r, 1) for r in range(9)] + [code(1, r, 1) for r in range(4)],
             [code(2, r, 1) for r in range(9)] + [code(3, r, 1) for r in range(4)],
             [code(0, r, 2) for r in range(9)] + [code(1, r, 2) for r in range(4)],
             [code(2, r, 2) for r in range(9)] + [code(3, r, 2) for r in range(4)]]
    river = code(4, 0, 1)
    t = Table(hands)
    t.rivers[1].append(river)
    t.wall -= 2  # the river tile and the wild-tile indicator
    snap = G.Snapshot(phase=phase, wall_size=TILES, dealer=0, dice=7, wall_stacks=(18, 18, 18, 18),
                      indicator=code(4, 1, 1), wild=WILD, hand_counts=(13, 13, 13, 13), own_hand=hands[OWN],
                      rivers=[[], [river], [], []], last_discard_seat=1, last_discard=river if phase == 4 else 0)
    peer.send(G.table_snapshot(snap))
    if phase == 1 and not watching:
        if G.parse_deal_reply(peer.expect(G.GM_DEAL_REPLY, timeout=30, strict=True)) != OWN:
            raise ScenarioError("the deal reply names another seat")
    result = G.HandResult(won=False, hands=[list(h) for h in t.hands])
    peer.send(G.hand_result(result))
    if not watching:
        G.parse_hand_result_reply(peer.expect(G.GM_HAND_RESULT_REPLY, timeout=30, strict=True))
    compare(t, read_model(peer.expect(MODEL, timeout=30, strict=True)))
    peer.expect_close(timeout=30)


def game_hand(peers, variant):
    play_hand(peers[0])


def game_hand_lookon(peers, variant):
    play_hand(peers[0], watching=True)


def game_hand_bad_bodies(peers, variant):
    play_hand(peers[0], bad=True)


def game_hand_closed_in_deal(peers, variant):
    play_hand(peers[0], close_in_deal=True)


C.CASES.update({
    "game_hand": C.Case(game_hand),
    "game_hand_lookon": C.Case(game_hand_lookon),
    "game_hand_bad_bodies": C.Case(game_hand_bad_bodies, log_check=bad_bodies_logged),
    "game_hand_closed_in_deal": C.Case(game_hand_closed_in_deal),
    "game_snapshot_dealing": C.Case(lambda peers, variant: play_snapshot(peers[0], 1)),
    "game_snapshot_dealing_lookon": C.Case(lambda peers, variant: play_snapshot(peers[0], 1, watching=True)),
    "game_snapshot_playing": C.Case(lambda peers, variant: play_snapshot(peers[0], 4)),
})

if __name__ == "__main__":
    sys.exit(C.main())
