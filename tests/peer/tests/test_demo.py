"""The demo table's rules and whole hands against a scripted client."""

import struct
import unittest

from veko_peer import demo as D
from veko_peer import demo_rules as R
from veko_peer import game as G
from veko_peer import messages as M
from veko_peer import platform as P
from veko_peer.wire import Message

c = R.code
WILD_NONE = 0


def m(suit, *ranks, copy=1):
    return [c(suit, r, copy) for r in ranks]


def declared(meld_type, codes):
    return (meld_type, [R.info(x) for x in codes])


PUNG_E = declared(R.PUNG, [c(3, 0, 1), c(3, 0, 2), c(3, 0, 3)])
CHOW_123S = declared(R.CHOW, m(1, 0, 1, 2))


class SolverTest(unittest.TestCase):
    def solutions(self, codes, wild=0):
        tiles = sorted((R.info(x) for x in codes), key=R._sort_key(wild))
        nonwild = sum(1 for t in tiles if not R.is_wild(t[0], wild))
        out = []
        R._solve(tiles, nonwild, out, [])
        return [[(t, [x[2] for x in ts]) for t, ts in sol] for sol in out]

    def test_splits(self):
        wild = c(4, 2, 0xF)   # white dragons are wild
        cases = [
            ("one way for 123456", m(0, 0, 1, 2, 3, 4, 5), 0, [[(1, [0, 1, 2]), (1, [3, 4, 5])]]),
            ("two equal chows", m(0, 0, 0, 1, 1, 2, 2), 0, [[(1, [0, 1, 2]), (1, [0, 1, 2])]]),
            ("three chows or three pungs", m(0, 2, 2, 2, 3, 3, 3, 4, 4, 4), 0,
             [[(1, [2, 3, 4])] * 3, [(2, [2, 2, 2]), (2, [3, 3, 3]), (2, [4, 4, 4])]]),
            ("7 8 and a wild: 789 and 678", m(0, 6, 7) + [c(4, 2, 1)], wild, [[(1, [5, 6, 7])], [(1, [6, 7, 8])]]),
            ("8 9 and a wild: only 789", m(0, 7, 8) + [c(4, 2, 1)], wild, [[(1, [6, 7, 8])]]),
            ("three wilds alone", [c(4, 2, 1), c(4, 2, 2), c(4, 2, 3)], wild, [[(R.ALL_WILD, [2, 2, 2])]]),
            ("two winds and a wild", [c(3, 0, 1), c(3, 0, 2), c(4, 2, 1)], wild, [[(2, [0, 0, 0])]]),
            ("no split", m(0, 0, 1, 3), 0, []),
        ]
        for what, codes, w, want in cases:
            with self.subTest(what):
                self.assertEqual(sorted(self.solutions(codes, w)), sorted(want))


class JudgeTest(unittest.TestCase):
    def test_what_wins(self):
        win_tiles = m(0, 0, 1, 2) + m(1, 3, 4, 5) + m(2, 6, 7, 8) + [c(0, 4, 1), c(0, 4, 2)]
        cases = [
            ("a pung declared, all suits, terminals", win_tiles, [PUNG_E], 0, True),
            ("a concealed hand never wins", win_tiles + m(1, 0, 1, 2), [], 0, False),
            ("no dots", m(0, 0, 1, 2) + m(1, 3, 4, 5) + m(1, 6, 7, 8) + [c(0, 4, 1), c(0, 4, 2)], [PUNG_E], 0,
             False),
            ("only chows, no pung, no dragon", win_tiles, [CHOW_123S], 0, False),
            ("no terminal or honour", m(0, 1, 2, 3) + m(2, 3, 4, 5) + m(2, 5, 6, 7) + [c(0, 4, 1), c(0, 4, 2)],
             [declared(R.PUNG, [c(1, 4, 1), c(1, 4, 2), c(1, 4, 3)])], 0, False),
            ("a count that is no hand", win_tiles[:-1], [PUNG_E], 0, False),
            ("a wild tile fills the pair", win_tiles[:-1] + [c(4, 2, 1)], [PUNG_E], c(4, 2, 0xF), True),
            ("two wild tiles as the pair", win_tiles[:-2] + [c(4, 2, 1), c(4, 2, 2)], [PUNG_E], c(4, 2, 0xF), True),
            ("a wild tile in a chow", m(0, 0, 2) + [c(4, 2, 1)] + win_tiles[3:], [PUNG_E], c(4, 2, 0xF), True),
            ("a flower among the tiles", win_tiles[:-1] + [c(5, 0, 1)], [PUNG_E], 0, False),
        ]
        for what, tiles, melds, wild, wins in cases:
            with self.subTest(what):
                self.assertEqual(R.judge(R.Hand(tiles, melds, wild)) is not None, wins)

    def test_fans(self):
        four_pungs = m(0, 0, copy=1) + m(0, 0, copy=2) + m(0, 0, copy=3) + m(1, 8, copy=1) + m(1, 8, copy=2) + \
            m(1, 8, copy=3) + m(2, 4, copy=1) + m(2, 4, copy=2) + m(2, 4, copy=3) + m(2, 0, copy=1) + \
            m(2, 0, copy=2)
        pungs = [declared(R.PUNG, [c(0, 0, i) for i in (1, 2, 3)]), declared(R.PUNG, [c(1, 8, i) for i in (1, 2, 3)]),
                 declared(R.PUNG, [c(2, 4, i) for i in (1, 2, 3)]), PUNG_E]
        plain = m(0, 0, 1, 2) + m(1, 3, 4, 5) + m(2, 6, 7, 8) + [c(0, 4, 1), c(0, 4, 2)]
        cases = [
            # (what, tiles (tile 0 the winning one), melds, flags, total, counted slots)
            ("no fan is worth slot 42's value", plain, [PUNG_E], 0, 88, {}),
            ("four pungs", four_pungs[9:10] + four_pungs[:9] + four_pungs[10:], [PUNG_E], 0, 3 + 1, {47: 1, 78: 1}),
            ("four declared melds: slot 51 in place of 47", [c(2, 0, 1), c(2, 0, 2)], pungs, 0, 4 + 1,
             {51: 1, 78: 1}),
            ("self-drawn on the last tiles", plain, [PUNG_E], R.CTX_SELF_DRAWN | R.CTX_LAST_TILES, 2,
             {44: 1, 79: 1}),
            ("self-drawn on a kong's replacement", plain, [PUNG_E], R.CTX_SELF_DRAWN | R.CTX_OWN_KONG, 2,
             {45: 1, 79: 1}),
            ("edge wait: the 3 of 1-2-3", [c(0, 2, 1)] + m(0, 0, 1) + plain[3:], [PUNG_E], 0, 1, {76: 1}),
            ("closed wait: the middle of 4-5-6", [c(1, 4, 1)] + plain[:4] + plain[5:], [PUNG_E], 0, 1, {77: 1}),
        ]
        for what, tiles, melds, flags, total, slots in cases:
            with self.subTest(what):
                best = R.judge(R.Hand(tiles, melds, 0, flags))
                self.assertIsNotNone(best)
                got = {i: n for i, n in enumerate(best[1]) if n}
                self.assertEqual((best[0], got), (total, slots))

    def test_a_wins_start_delay_lasts_until_its_fan_lines_show(self):
        def counts(**slots):
            out = [0] * 128
            for k, n in slots.items():
                out[int(k[1:])] = n
            return out
        cases = [
            # (what, counts, least start delay, delay)
            ("one line: the sound's 4 s and one line's 2 s", counts(s78=1), 3, 6),
            ("slot 61 and slot 77: two lines", counts(s61=1, s77=1), 3, 8),
            ("slot 61 counted twice is one line", counts(s61=2), 3, 6),
            ("slot 63 gives a line for each kind", counts(s63=2, s47=1), 3, 10),
            ("a longer least delay holds", counts(s79=1), 30, 30),
            ("no fan line: the least delay", counts(), 3, 3),
        ]
        for what, fans, least, seconds in cases:
            with self.subTest(what):
                self.assertEqual(R.result_start_seconds(fans, least), seconds)

    def test_fan_result_words(self):
        tiles = m(0, 0, 1, 2) + m(1, 3, 4, 5) + m(2, 6, 7, 8) + [c(0, 4, 1), c(0, 4, 2)]
        hand = R.Hand(tiles, [PUNG_E], 0, R.CTX_SELF_DRAWN, prevalent=1, seat_wind=2)
        w = struct.unpack("<290i", R.fan_result(hand, R.judge(hand), tiles[0]))
        self.assertEqual(w[0], 1)                        # self-drawn only
        self.assertEqual(w[1 + 79], 1)
        self.assertEqual(w[130:133], (c(3, 0, 1), 3, 0))  # the declared pung first
        self.assertEqual(w[130 + 12], R.PUNG)
        self.assertEqual(w[130 + 4 * 13 + 12], R.PAIR)    # the pair last
        self.assertEqual((w[259], w[260], w[286], w[287], w[288], w[289]),
                         (5, tiles[0], 0x310, 0x320, 1, R.CTX_SELF_DRAWN))


class ClaimOptionsTest(unittest.TestCase):
    def test_options(self):
        self.assertEqual(R.chow_options(m(0, 0, 1, 3, 4), c(0, 2, 2), 0),
                         [m(0, 0, 1) + [c(0, 2, 2)], [c(0, 1, 1), c(0, 2, 2), c(0, 3, 1)], [c(0, 2, 2)] + m(0, 3, 4)])
        self.assertEqual(R.chow_options(m(3, 1, 2), c(3, 0, 2), 0), [])
        self.assertEqual(R.pung_codes([c(1, 3, 1), c(1, 3, 2), c(1, 4, 1)], c(1, 3, 3), 0), [c(1, 3, 1), c(1, 3, 2)])
        self.assertIsNone(R.pung_codes([c(1, 3, 1), c(1, 3, 2)], c(1, 3, 3), c(1, 3, 0xF)))
        self.assertEqual(R.concealed_kongs([c(0, 8, i) for i in (1, 2, 3, 4)] + [c(1, 1, 1)]),
                         [[c(0, 8, i) for i in (1, 2, 3, 4)]])
        self.assertEqual(R.added_kongs([c(3, 0, 4), c(1, 1, 1)], [CHOW_123S, PUNG_E]), [(c(3, 0, 4), 1)])

    def test_the_table_gives_wild_tiles_away_last(self):
        wild = c(4, 2, 0xF)
        self.assertNotEqual(R.choose_discard([c(4, 2, 1), c(0, 0, 1), c(0, 1, 1)], wild), c(4, 2, 1))
        self.assertEqual(R.choose_discard([c(0, 0, 1), c(0, 0, 2), c(0, 1, 1), c(3, 3, 1)], 0), c(3, 3, 1))


def client_win(serial, source, code, shape):
    body = bytearray(G.WIN_BODY)
    struct.pack_into("<4Ii", body, 0, 0, serial, source, code, shape)
    return Message(G.GM_WIN, bytes(body))


class ScriptedClient:
    """The client's side as the table sees it: it keeps its own hand from
    the messages, answers each sync point and plays the own seat by a
    policy: discard, claim the pungs and wins offered, or stay silent."""

    def __init__(self, claim_pungs=True, claim_wins=True, silent_turn=None, win_shape=0):
        self.inbox = []
        self.received = []
        self.hand = []
        self.claim_pungs = claim_pungs
        self.claim_wins = claim_wins
        self.silent_turn = silent_turn     # the own turn (counted from 1) whose clock runs out
        self.win_shape = win_shape
        self.turns = 0
        self.offers = []
        self.wild = 0

    def reply(self, msg):
        self.inbox.append(msg)

    def send(self, msg):
        self.received.append(msg)
        w = msg.word
        if msg.id == M.GM_TABLE_INFO:
            self.reply(Message(M.GM_READY, M.words(0, 1, 0, 0, 0, 1001)))
        elif msg.id == G.GM_DEAL:
            self.hand = list(struct.unpack_from("<%dI" % w(2), msg.body, 12))
            self.reply(Message(G.GM_DEAL_REPLY, M.words(0), 0))
        elif msg.id == G.GM_WILD_TILE:
            self.wild = w(4)
        elif msg.id == G.GM_DRAW_TILE and w(0) == 0:
            self.hand.append(w(4))
        elif msg.id == M.GM_DISCARD and w(0) == 0:
            self.hand.remove(w(2))
        elif msg.id in (G.GM_CHOW, G.GM_PUNG) and w(0) == 0:
            for x in (w(3), w(4), w(5)):
                if x != w(2):
                    self.hand.remove(x)
        elif msg.id == G.GM_KONG and w(0) == 0:
            codes = [w(4), w(5), w(6), w(7)]
            for x in ([w(2)] if w(3) == G.KONG_ADDED else [x for x in codes if x != w(2) or w(3) == 1]):
                self.hand.remove(x)
        elif msg.id == G.GM_HAND_RESULT:
            self.reply(Message(G.GM_HAND_RESULT_REPLY, M.words(0, 0), 1))
        elif msg.id == M.GM_OPERATION and w(0) == 0:
            self.decide(w(1), w(2))

    def decide(self, serial, flags):
        if flags & G.OP_OWN_TURN:
            self.turns += 1
            if self.turns == self.silent_turn:
                self.reply(Message(M.PM_AUTO_PLAY, struct.pack("<2H", 2, 0) + M.text_field("alice", 20)))
            elif flags & G.OP_WIN and self.claim_wins:
                self.reply(client_win(serial, 0, self.hand[-1], self.win_shape))
            else:
                self.reply(Message(M.GM_DISCARD, M.words(0, serial, R.choose_discard(self.hand, self.wild), 0)))
            return
        self.offers.append(flags)
        if flags & G.OP_WIN and self.claim_wins:
            self.reply(client_win(serial, 1, 0, self.win_shape))
        elif flags & G.OP_PUNG and self.claim_pungs:
            last = [x for x in self.received if x.id == M.GM_DISCARD][-1].word(2)
            same = [x for x in self.hand if R.same_kind(x, last)][:2]
            self.reply(Message(G.GM_PUNG, M.words(0, serial, last, last, *same)))
        else:
            self.reply(Message(G.GM_OPERATION_REPLY, M.words(0, serial, 0), 0))

    def next(self, timeout):
        return self.inbox.pop(0) if self.inbox else None

    def ids(self):
        return [x.id for x in self.received]


class TableHandsTest(unittest.TestCase):
    def play(self, client, hands=6, seed=7, **kw):
        table = D.DemoTable(client, seed=seed, turn_seconds=kw.pop("turn_seconds", 0), **kw)
        table.play(hands)
        return table

    def check_tiles(self, table):
        """Every tile of the wall is in exactly one place."""
        places = list(table.live) + list(table.dead) + [table.indicator]
        for s in table.seats:
            places += s.hand + s.river + [t[0] for _, ts in s.melds for t in ts]
        self.assertEqual(sorted(places), sorted(R.wall_tiles()))

    def test_whole_hands_end_in_a_win_or_a_drawn_wall(self):
        client = ScriptedClient()
        table = self.play(client, hands=12)
        self.assertEqual(len(table.outcomes), 12)
        results = [x for x in client.received if x.id == G.GM_HAND_RESULT]
        self.assertEqual(len(results), 12)
        for outcome, msg in zip(table.outcomes, results):
            fan = struct.unpack_from("<290i", msg.body, 424)
            if outcome.winner < 0:
                self.assertEqual(msg.word(0), 1)
                self.assertEqual(fan[0], 0)
                continue
            self.assertEqual((msg.word(0), msg.word(1), msg.word(3)), (0, outcome.winner, outcome.tile))
            self.assertEqual(fan[0], outcome.total)
            self.assertEqual(fan[260], outcome.tile)
            deltas = struct.unpack_from("<4i", msg.body, 16)
            self.assertEqual((sum(deltas), deltas[outcome.winner] > 0), (0, True))
            # 继续 stays grey until the window has shown every fan line.
            self.assertGreaterEqual(msg.word(105), max(3, 4 + 2 * R.fan_lines(fan[1:129])))
        self.assertTrue(any(o.winner >= 0 for o in table.outcomes), "no hand was won in 12")
        self.check_tiles(table)
        # The client's own view of its hand is the table's.
        self.assertEqual(sorted(client.hand), sorted(table.seats[0].hand))
        self.assertEqual(client.ids().count(G.GM_DEAL), 12)

    def test_each_hand_follows_the_set_up_order(self):
        client = ScriptedClient()
        self.play(client, hands=2)
        ids = client.ids()
        start = ids.index(G.GM_READY_REPLY)
        self.assertEqual(ids[start:start + 11], [G.GM_READY_REPLY] * 4 + [
            G.GM_SEATING, G.GM_ROUND_WIND, G.GM_BUILD_WALL, G.GM_DICE, G.GM_DEAL, G.GM_WILD_TILE,
            G.GM_TABLE_NOTICE])
        self.assertEqual(ids[:2], [P.PM_AUTO_PLAY_RIGHT, M.GM_BASE_INFO])
        deal = [x for x in client.received if x.id == G.GM_DEAL][0]
        self.assertEqual(deal.word(2), 14)   # the user's seat is the first banker
        # The hand number of the ready replies counts the hands before.
        numbers = [x.word(5) for x in client.received if x.id == G.GM_READY_REPLY]
        self.assertEqual(numbers, [0] * 4 + [1] * 4)

    def test_the_user_is_offered_what_its_tiles_allow(self):
        client = ScriptedClient()
        self.play(client, hands=10, seed=3)
        self.assertTrue(any(f & G.OP_PUNG for f in client.offers))
        received = client.received
        for i, msg in enumerate(received):
            if msg.id == M.GM_OPERATION and msg.word(0) == 0 and not msg.word(2) & G.OP_OWN_TURN:
                discard = [x for x in received[:i] if x.id == M.GM_DISCARD][-1]
                self.assertNotEqual(discard.word(0), 0)
                if msg.word(2) & G.OP_PUNG:
                    self.assertIsNotNone(self.hand_before(received[:i], discard.word(2)))

    def hand_before(self, received, tile):
        client = ScriptedClient()
        for x in received:
            if x.id != M.GM_OPERATION:
                client.send(x)
        return R.pung_codes(client.hand, tile, client.wild)

    def test_a_win_claim_is_taken_by_its_judge_words(self):
        for shape, accepted in ((0, True), (-1, False)):
            with self.subTest(shape=shape):
                client = ScriptedClient(win_shape=shape)
                table = self.play(client, hands=30, seed=11)
                replies = [x for x in client.received if x.id == G.GM_WIN_REPLY and x.word(0) == 0]
                self.assertTrue(replies, "the user had no win to claim in 30 hands")
                self.assertTrue(all(bool(x.status) == accepted for x in replies))
                if accepted:
                    self.assertTrue(any(o.winner == 0 for o in table.outcomes))
                else:
                    self.assertFalse(any(o.winner == 0 for o in table.outcomes))

    def test_a_turn_that_runs_out_is_played_by_the_table(self):
        client = ScriptedClient(silent_turn=2)
        table = self.play(client, hands=3)
        replies = [x for x in client.received if x.id == M.PM_AUTO_PLAY_REPLY]
        self.assertEqual(len(replies), 1)
        self.assertEqual((replies[0].status, struct.unpack_from("<H", replies[0].body)[0]), (1, 2))
        self.assertEqual((table.auto, table.client_auto), (D.AUTO_SERVER, [D.AUTO_SERVER]))
        after = client.received[client.received.index(replies[0]):]
        self.assertFalse([x for x in after if x.id == M.GM_OPERATION and x.word(0) == 0],
                         "operations for a seat the table plays")
        self.assertTrue([x for x in after if x.id == M.GM_DISCARD and x.word(0) == 0])
        self.assertEqual(len(table.outcomes), 3)
        self.check_tiles(table)

    def test_the_user_takes_the_seat_back_while_the_others_think(self):
        client = ScriptedClient(silent_turn=1)
        back = Message(M.PM_AUTO_PLAY, struct.pack("<2H", 0, 0) + M.text_field("alice", 20))
        send = client.send

        def send_and_take_back(msg):
            send(msg)
            if msg.id == M.PM_AUTO_PLAY_REPLY and msg.body[0] == D.AUTO_SERVER:
                client.reply(back)
        client.send = send_and_take_back
        table = self.play(client, hands=1, bot_delay=0.01)
        ids = client.ids()
        replies = [i for i, x in enumerate(client.received) if x.id == M.PM_AUTO_PLAY_REPLY]
        self.assertEqual([client.received[i].body[0] for i in replies], [D.AUTO_SERVER, D.AUTO_OFF])
        result = ids.index(G.GM_HAND_RESULT)
        self.assertLess(replies[1], result, "the switch was answered only after the hand")
        # the seat is the user's again within the hand
        self.assertTrue([x for x in client.received[replies[1]:result] if x.id == M.GM_OPERATION and x.word(0) == 0]
                        or table.outcomes[0].winner >= 0)
        self.assertEqual(table.client_auto, [D.AUTO_SERVER, D.AUTO_OFF])

    def test_a_silent_user_is_played_after_its_clock(self):
        client = ScriptedClient()
        client.decide = lambda serial, flags: None
        table = self.play(client, hands=1, turn_seconds=1)
        self.assertEqual(len(table.outcomes), 1)
        self.assertEqual((table.auto, table.client_auto), (D.AUTO_SERVER, []))

    def test_the_transcript_tells_what_the_user_was_dealt_and_offered(self):
        """A player reading the transcript knows each hand's steps in order,
        every operation the user's seat got with the tiles it held then, and
        how each hand ended."""
        client = ScriptedClient()
        records = []
        table = self.play(client, hands=4, transcript=records.append)
        times = [r["t"] for r in records]
        self.assertEqual(times, sorted(times))
        for hand in range(1, 5):
            steps = [r["event"] for r in records if r["hand"] == hand]
            self.assertEqual(steps[:6], ["table_info", "ready", "hand_start", "deal", "deal_reply", "wild"], hand)
            self.assertEqual(steps[-2:], ["result", "result_reply"], hand)
            self.assertEqual(steps.count("result"), 1)
        ops = [x for x in client.received if x.id == M.GM_OPERATION and x.word(0) == 0]
        offers = [r for r in records if r["event"] == "offer"]
        self.assertEqual([(r["serial"], r["flags"]) for r in offers], [(x.word(1), x.word(2)) for x in ops])
        self.assertTrue(any(not r["own_turn"] for r in offers), "no claim offered in 4 hands")
        for r in offers:
            self.assertEqual(len(r["tiles"]) % 3, 2 if r["own_turn"] else 1, r)
            if not r["own_turn"]:
                self.assertNotIn(r["discard"], r["tiles"])
        deals = [x for x in client.received if x.id == G.GM_DEAL]
        self.assertEqual([r["tiles"] for r in records if r["event"] == "deal"],
                         [list(struct.unpack_from("<%dI" % x.word(2), x.body, 12)) for x in deals])
        self.assertEqual([(r["winner"], r["tile"]) for r in records if r["event"] == "result"],
                         [(o.winner, o.tile) for o in table.outcomes])

    def test_a_chow_of_any_copies_of_its_kinds_is_taken(self):
        """The client picks its own copies of a chow's tiles: the table takes
        any that the hand holds, not only the copies it would pick."""
        two = c(2, 1, 3)     # the discard, 2筒, from the seat before
        hand = [c(2, 0, 1), c(2, 2, 1), c(2, 2, 4), c(0, 4, 1), c(0, 4, 2)] + m(3, 0, 1, 2) + m(4, 0, 1, 2, 0, copy=2)
        for mine, taken in (((c(2, 0, 1), c(2, 2, 1)), True), ((c(2, 0, 1), c(2, 2, 4)), True),
                            ((c(2, 0, 1), c(0, 4, 1)), False)):
            with self.subTest(mine=[hex(x) for x in mine]):
                client = ScriptedClient()
                client.decide = lambda serial, flags: client.reply(
                    Message(G.GM_CHOW, M.words(0, serial, two, mine[0], two, mine[1])))
                table = D.DemoTable(client, turn_seconds=1, grace=0)
                table.seats[0].hand, client.hand = list(hand), list(hand)
                table.seats[3].river = [two]
                table.wild, table.indicator, table.live = c(1, 8, 1), c(1, 7, 1), [c(1, 0, 1)]
                got = table.ask_user(3, two, G.OP_CHOW)
                self.assertEqual(got == (0, None), taken)
                self.assertEqual([k for k, _ in table.seats[0].melds], [R.CHOW] if taken else [])

    def test_a_leaver_leaves_the_seat_to_the_table_during_a_hand_only(self):
        client = ScriptedClient()
        self.play(client, hands=2)
        modes = [(i, (x.word(0), x.word(1))) for i, x in enumerate(client.received) if x.id == G.GM_QUIT_MODE]
        ids = client.ids()
        starts = [i for i, x in enumerate(ids) if x == G.GM_WILD_TILE]
        results = [i for i, x in enumerate(ids) if x == G.GM_HAND_RESULT]
        self.assertEqual([m for _, m in modes], [D.QUIT_DURING_HAND, D.QUIT_BETWEEN_HANDS] * 2)
        for (during, _), (between, _), start, result in zip(modes[::2], modes[1::2], starts, results):
            first_op = next(i for i in range(start, len(ids)) if ids[i] == M.GM_OPERATION)
            self.assertTrue(start < during < first_op and result < between)


if __name__ == "__main__":
    unittest.main()
