"""The demo table: a game server for one client at a four-player table.

    python3 -m veko_peer.demo [--port N] [--hands N] [--turn-seconds S] ...

It deals whole hands from a shuffled wall, plays the three other seats
(draw, discard, a pung when it can, a win when the tiles allow), offers the
user's seat chows, pungs, kongs and wins when its tiles allow, accepts a win
claim whose judge words show a win, ends each hand with a win or a drawn
wall and a result whose FAN_RESULT it fills from the winning hand, and deals
again after the client is ready. A user's turn that runs out is played by
the table from then on (PM_AUTO_PLAY state 2) until the user takes the seat
back (state 0).

The table talks to the client through a link (send, next message); the
command line and the end-to-end runs give it the scripted peer's connection.
"""

import argparse
import json
import random
import struct
import sys
import time
from dataclasses import dataclass, field
from typing import List

from . import demo_rules as R
from . import game as G
from . import messages as M
from . import platform as P
from .scenario import ScenarioError
from .wire import Message

OWN = 0
SEATS = 4
LIVE = 120          # wall positions from the front to its end: the deal, the indicator and the draws
STACKS = (17, 17, 17, 17)
DEAL = (2, 3, 3)
TILE_SET = 0x1F     # suits 0 to 4: 136 tiles, no flowers
AUTO_OFF, AUTO_ASSIST, AUTO_SERVER = 0, 1, 2
MOST_TIMEOUTS = 3
GRACE = 3           # seconds past a turn's clock before the table answers for a silent user
QUIT_DURING_HAND = (1, 1)     # the quit flags: the table plays a leaver's seat on
QUIT_BETWEEN_HANDS = (0, 1)   # leaving is a question only


class ClientGone(ScenarioError):
    """The client closed the connection or left the table."""


class PeerLink:
    """The scripted peer's connection as the table's link."""

    def __init__(self, peer):
        self.peer = peer

    def send(self, msg):
        self.peer.send(msg)

    def next(self, timeout):
        """The next message the client sent within timeout seconds (keep-alives
        skipped), or None; ClientGone once the client has closed."""
        msg = self.peer.receive(timeout)
        if msg is None and self.peer.closed_by_client:
            raise ClientGone("the client closed the connection")
        return msg


@dataclass
class Seat:
    user: str
    name: str
    hand: List[int] = field(default_factory=list)
    melds: list = field(default_factory=list)     # (meld type, [TILE_INFO]) as the judge reads them
    river: List[int] = field(default_factory=list)
    score: int = 0
    money: int = 1000
    first_turn: bool = True


@dataclass
class Outcome:
    """How a hand ended."""
    winner: int = -1          # -1: the wall was drawn
    source: int = -1
    tile: int = 0
    total: int = 0
    deltas: List[int] = field(default_factory=lambda: [0] * SEATS)
    fan_result: bytes = bytes(G.FAN_RESULT_SIZE)


class DemoTable:
    """One table, its hands and its seats; the user sits at seat 0."""

    def __init__(self, link, user="alice", name="Alice", seed=None, turn_seconds=15, bot_delay=0.0,
                 auto_ready=True, result_seconds=5, reply_timeout=60.0, log=None, after_hand=None, grace=GRACE,
                 transcript=None):
        self.link = link
        # Called with one record (a dict) per step of the table: what it
        # dealt, offered, took and ended, with the time it happened.
        self.transcript = transcript
        self.grace = grace
        self.rng = random.Random(seed)
        self.turn_seconds = turn_seconds
        self.bot_delay = bot_delay
        self.auto_ready = auto_ready
        self.result_seconds = result_seconds
        self.reply_timeout = reply_timeout
        self.log = log or (lambda line: None)
        self.after_hand = after_hand    # called with the table after each hand's result reply
        # Named by where they sit from the user, which stays; their winds
        # turn with the banker.
        names = [("right1", "下家"), ("across2", "对家"), ("left3", "上家")]
        self.seats = [Seat(user, name)] + [Seat(u, n) for u, n in names]
        self.banker = 0
        self.wind = 0
        self.hand_no = 0
        self.serial = 0
        self.auto = AUTO_OFF
        self.timeouts = 0
        self.outcomes = []
        self.client_replies = {}   # message id -> how many the client sent
        self.client_auto = []      # the auto-play states the client asked for, in order
        self.left = False

    # -- talking to the client ------------------------------------------------------

    def send(self, msg):
        self.link.send(msg)

    def note(self, event, **fields):
        """One step of the table for the transcript: the event, the hand it
        belongs to, the wall time and the fields."""
        if self.transcript:
            record = {"t": round(time.time(), 3), "event": event, "hand": self.hand_no}
            record.update(fields)
            self.transcript(record)

    def next_serial(self):
        self.serial += 1
        return self.serial

    def _receive(self, timeout):
        msg = self.link.next(timeout)
        if msg is None:
            return None
        self.client_replies[msg.id] = self.client_replies.get(msg.id, 0) + 1
        if msg.id == M.PM_KEEP_ALIVE:
            return None
        if msg.id == M.PM_AUTO_PLAY:
            state = G.parse_auto_play(msg).state
            self.client_auto.append(state)
            self._on_auto_play(state)
            return msg
        if msg.id == M.PM_EXIT_GAME:
            self.send(M.exit_game_reply(self.seats[OWN].user, status=1))
            self.left = True
            raise ClientGone("the user left the table")
        if msg.id == M.PM_LOGOFF:
            self.left = True
            raise ClientGone("the user logged off")
        return msg

    def wait_for(self, match, timeout):
        """The first client message that match accepts within timeout seconds
        (None when none came); the others are handled on the way."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            msg = self._receive(min(left, 0.5))
            if msg is not None and match(msg):
                return msg

    def _on_auto_play(self, state):
        """The user switches the table's play of the seat on (1: the client
        answers by itself; 2: the turn ran out, the table plays the seat) or off."""
        if state not in (AUTO_OFF, AUTO_ASSIST, AUTO_SERVER):
            return
        self.auto = state
        if state == AUTO_SERVER:
            self.timeouts += 1
        self.log("auto-play state %d" % state)
        self.note("auto_play", state=state)
        # The time bytes: how often the seat's clock ran out at this table, and
        # the number the table's texts give as the most in a hand.
        self.send(P.auto_play_reply(self.seats[OWN].user, state, self.timeouts, MOST_TIMEOUTS))

    def set_auto_play(self, state):
        """The table plays the user's seat from now on (as after a time-out)."""
        self._on_auto_play(state)

    # -- the table ------------------------------------------------------------------------

    def open(self):
        """The table's set-up for the client that has just logged on."""
        players = [M.Player(s.user, s.name, money=s.money) for s in self.seats]
        self.send(P.auto_play_right(1))
        self.send(M.build_base_info(players, tile_set=TILE_SET, deal=DEAL))

    def table_info(self, ready_at_once):
        flags = M.TABLE_READY_AT_ONCE if ready_at_once else 0
        return M.build_table_info("演示桌 第%d局" % (self.hand_no + 1), flags=flags, numbers=(1, 1))

    def play(self, hands=None):
        """Plays hands until the client leaves (or `hands` have been played)."""
        self.open()
        try:
            while hands is None or self.hand_no < hands:
                first = self.hand_no == 0
                self.send(self.table_info(self.auto_ready or first))
                self.note("table_info", hand=self.hand_no + 1)
                if not self.wait_for(lambda m: m.id == M.GM_READY, self.ready_timeout()):
                    raise ClientGone("the client did not say it was ready")
                self.note("ready", hand=self.hand_no + 1)
                self.play_hand()
                if self.after_hand:
                    self.after_hand(self)
        except ClientGone as e:
            self.log("table closed: %s" % e)
            self.note("closed", why=str(e), left=self.left)
            if hands is not None and self.hand_no < hands and not self.left:
                raise

    def ready_timeout(self):
        return self.reply_timeout if self.auto_ready else 24 * 3600

    # -- one hand -------------------------------------------------------------------------

    def play_hand(self):
        self.hand_no += 1
        for s in self.seats:
            s.hand, s.melds, s.river, s.first_turn = [], [], [], True
        for seat in [self.banker] + [s for s in range(SEATS) if s != self.banker]:
            # The hand number counts the hands played before this one.
            self.send(G.ready_reply(seat, watchable=1, banker=self.banker,
                                    counters=(self.hand_no - 1, self.wind, 0, 0)))
        self.send(G.seating(list(range(SEATS)), self.banker, self.claim_mask()))
        self.send(G.round_wind(self.wind))
        wall = R.wall_tiles()
        self.rng.shuffle(wall)
        self.live, self.dead = wall[:LIVE], wall[LIVE:]
        self.draws = 52
        self.last_draw_kind = 0
        self.kong_seat = -1
        self.send(G.build_wall(list(STACKS)))
        faces = [self.rng.randint(1, 6), self.rng.randint(1, 6)]
        self.send(G.dice(self.banker, faces))
        self.note("hand_start", banker=self.banker, wind=self.wind)
        own = self.deal()
        self.send(G.deal(self.banker, sum(faces), own))
        self.note("deal", tiles=own)
        if not self.wait_for(lambda m: m.id == G.GM_DEAL_REPLY, self.reply_timeout):
            raise ClientGone("the client did not answer the deal")
        self.note("deal_reply")
        self.indicator = self.live.pop(0)
        self.wild = R.wild_after(self.indicator)
        self.send(G.wild_tile(True, 0, self.indicator, self.wild))
        self.send(G.table_notice(G.NOTICE_HAND_STARTS))
        # A user who leaves during the hand leaves the seat to the table
        # (the exit dialog); between hands the client only asks.
        self.send(G.quit_mode(*QUIT_DURING_HAND))
        self.note("wild", indicator=self.indicator, wild=self.wild)
        outcome = self.run_turns()
        self.finish(outcome)

    def deal(self):
        """Deals from the wall's front as the client lays the tiles: rounds of
        four tiles from the banker on, then one each and the banker's last.
        Answers the user's tiles in the order they were dealt."""
        order = [(self.banker + i) % SEATS for i in range(SEATS)]
        own = []
        for _ in range(DEAL[1]):
            for s in order:
                take = [self.live.pop(0) for _ in range(2 * DEAL[0])]
                self.seats[s].hand += take
                if s == OWN:
                    own += take
        for s in order:
            take = [self.live.pop(0)] + ([self.live.pop(DEAL[2])] if s == self.banker else [])
            self.seats[s].hand += take
            if s == OWN:
                own += take
        return own

    def claim_mask(self):
        """From which seats the user may claim: chows from the seat before,
        pungs and kongs from the others, wins and own kongs from everyone."""
        before = 1 << ((OWN - 1) % SEATS)
        others = 0xF & ~(1 << OWN)
        return before | others << 8 | 0xF << 16 | 0xF << 24

    def plays_itself(self, seat):
        return seat != OWN or self.auto == AUTO_SERVER

    # -- turns ---------------------------------------------------------------------------

    def run_turns(self):
        seat, drawn = self.banker, self.seats[self.banker].hand[-1]
        while True:
            result = self.turn(seat, drawn)
            if isinstance(result, Outcome):
                return result
            discard = result
            claim = self.claims(seat, discard)
            if isinstance(claim, Outcome):
                return claim
            if claim is not None:
                seat, drawn = claim
                continue
            if not self.live:
                return Outcome()
            seat = (seat + 1) % SEATS
            drawn = self.draw(seat, front=True)

    def draw(self, seat, front):
        c = self.live.pop(0) if front else self.dead.pop()
        self.draws += 1
        self.last_draw_kind = 1 if front else 4
        self.seats[seat].hand.append(c)
        self.send(G.draw_tile(seat, 1 if front else 4, front, 0, c if seat == OWN else 0))
        self.note("draw", seat=seat, tile=c if seat == OWN else None)
        return c

    def wall_context(self):
        return R.CTX_LAST_TILES if not self.live or 116 <= self.draws <= 119 else 0

    def context(self, seat, source, tile):
        flags = self.wall_context()
        if self.kong_seat >= 0:
            flags |= R.CTX_OWN_KONG if self.kong_seat == seat else R.CTX_OTHER_KONG
        if source == seat:
            flags |= R.CTX_SELF_DRAWN
        if self.seats[seat].first_turn:
            if seat == self.banker:
                flags |= R.CTX_BANKER_FIRST
            else:
                flags |= R.CTX_FIRST_SELF if source == seat else R.CTX_FIRST_DISCARD
        if source != seat and self.last_draw_kind == 4:
            flags |= R.CTX_AFTER_KONG_DRAW
        seen = sum(1 for s in self.seats for c in s.river if R.same_kind(c, tile))
        seen += sum(1 for s in self.seats for _, ts in s.melds for x in ts if R.same_kind(x[0], tile))
        seen += 1 if R.same_kind(self.indicator, tile) else 0
        if (source == seat and seen >= 3) or (source != seat and seen > 3):
            flags |= R.CTX_LAST_COPY
        return flags

    def judge_hand(self, seat, tile, source):
        """The win test of the seat's hand with tile as the tested tile (in the
        hand already for a self-drawn win)."""
        s = self.seats[seat]
        rest = list(s.hand)
        if source == seat:
            rest.remove(tile)
        hand = R.Hand([tile] + rest, s.melds, self.wild, self.context(seat, source, tile), self.wind,
                      (seat - self.banker) % SEATS)
        return hand, R.judge(hand)

    def turn(self, seat, drawn):
        """A seat's turn with its hand of 3k + 2 tiles: answers the discard or
        the Outcome of a self-drawn win."""
        while True:
            if self.plays_itself(seat):
                action = self.table_turn(seat, drawn)
            else:
                action = self.user_turn(drawn)
            kind = action[0]
            if kind == "win":
                return self.win(seat, seat, action[1])
            if kind == "kong":
                drawn = self.after_kong(seat)
                continue
            return action[1]

    def table_turn(self, seat, drawn):
        """The table plays a seat's turn: a self-drawn win when the tiles make
        one, else a discard."""
        s = self.seats[seat]
        serial = self.next_serial()
        if seat != OWN:
            self.send(G.operation(seat, serial, G.OP_OWN_TURN, self.turn_seconds))
        if self.bot_delay:
            # The seat thinks while the table goes on reading: the user's
            # auto-play switch or leave is answered at once, not after the hand.
            self.wait_for(lambda m: False, self.bot_delay * (0.5 + self.rng.random()))
        if drawn is not None and self.judge_hand(seat, drawn, seat)[1]:
            return ("win", drawn)
        c = R.choose_discard(s.hand, self.wild)
        self.discard(seat, serial, c)
        return ("discard", c)

    def discard(self, seat, serial, c):
        s = self.seats[seat]
        s.hand.remove(c)
        s.river.append(c)
        s.first_turn = False
        self.kong_seat = -1
        self.send(G.discard(seat, serial, c))
        self.note("discard", seat=seat, tile=c)

    def kong_options(self, seat):
        s = self.seats[seat]
        return R.concealed_kongs(s.hand) or R.added_kongs(s.hand, s.melds)

    def user_turn(self, drawn):
        """Asks the user's seat for its move and waits for it."""
        s = self.seats[OWN]
        refused = False
        while True:
            flags = G.OP_OWN_TURN
            if drawn is not None and not refused and self.judge_hand(OWN, drawn, OWN)[1]:
                flags |= G.OP_WIN
            if self.kong_options(OWN) and (self.live or self.dead):
                flags |= G.OP_KONG
            serial = self.next_serial()
            self.send(G.operation(OWN, serial, flags, self.turn_seconds))
            self.note("offer", serial=serial, flags=flags, own_turn=True, tiles=list(s.hand), drawn=drawn,
                      wild=self.wild)
            while True:
                msg = self.wait_decision(serial, (M.GM_DISCARD, G.GM_KONG, G.GM_WIN))
                if msg is None:
                    if self.auto != AUTO_SERVER:
                        # The client let its turn run out without a word: the
                        # table takes the seat as it would after the client's
                        # own time-out.
                        self.set_auto_play(AUTO_SERVER)
                    return self.table_turn(OWN, drawn)
                if msg.id == M.GM_DISCARD:
                    d = G.parse_discard(msg)
                    if d.code in s.hand:
                        self.discard(OWN, serial, d.code)
                        return ("discard", d.code)
                    self.log("discard of a tile the hand does not hold: %s" % (d,))
                elif msg.id == G.GM_KONG:
                    if flags & G.OP_KONG and self.user_kong(G.parse_kong(msg), serial):
                        return ("kong", None)
                elif msg.id == G.GM_WIN:
                    claim = G.parse_win(msg)
                    tile = claim.code if claim.code in s.hand else (drawn or claim.code)
                    if claim.hand_shape != -1 and flags & G.OP_WIN and tile in s.hand:
                        return ("win", tile)
                    self.refuse_win(tile)
                    refused = True
                    break

    def wait_decision(self, serial, ids):
        """The user's answer to the operation with this serial; None when the
        turn ran out (the table then plays it) or the user handed the seat
        to the table."""
        deadline = time.monotonic() + self.turn_seconds + self.grace if self.turn_seconds else None
        while True:
            if self.auto == AUTO_SERVER:
                return None
            left = (deadline - time.monotonic()) if deadline else 1.0
            if left <= 0:
                self.log("the user's turn ran out without a word; the table plays it")
                self.note("silent", serial=serial)
                return None
            msg = self._receive(min(left, 0.5))
            if msg is None or msg.id not in ids + (G.GM_OPERATION_REPLY,):
                continue
            if msg.word(0) != OWN or msg.word(1) != serial:
                self.log("answer to another operation: %s" % msg.describe())
                continue
            self.note("answer", serial=serial, message=msg.name())
            return msg

    def refuse_win(self, tile):
        self.note("win_refused", tile=tile)
        s = self.seats[OWN]
        hand = list(s.hand) + ([tile] if tile not in s.hand else [])
        self.send(G.win_reply(OWN, OWN, tile, accepted=False, hand=hand[:20], show_ms=2000))

    def user_kong(self, k, serial):
        """A kong the user's seat declares in its turn: concealed (kind 1) or
        added to its pung (kind 2)."""
        s = self.seats[OWN]
        if k.kind == G.KONG_CONCEALED:
            codes = list(k.codes)
            if sorted(codes) not in [sorted(x) for x in R.concealed_kongs(s.hand)] and \
                    not all(c in s.hand and R.same_kind(c, codes[0]) for c in codes):
                self.log("concealed kong the hand cannot make: %s" % (k,))
                return False
            self.concealed_kong(OWN, serial, codes)
            return True
        if k.kind in (G.KONG_ADDED, 3):
            for c, i in R.added_kongs(s.hand, s.melds):
                if c == k.code:
                    self.added_kong(OWN, serial, c, i)
                    return True
        self.log("kong the hand cannot make in its turn: %s" % (k,))
        return False

    def concealed_kong(self, seat, serial, codes):
        s = self.seats[seat]
        for c in codes:
            s.hand.remove(c)
        s.melds.append((R.CONCEALED_KONG, [R.info(c) for c in codes]))
        self.note("meld", seat=seat, kind="concealed kong", tiles=list(codes))
        self.kong_made(seat)
        self.send(G.kong(seat, serial, codes[0], G.KONG_CONCEALED, codes))

    def added_kong(self, seat, serial, c, index):
        s = self.seats[seat]
        s.hand.remove(c)
        pung = s.melds[index][1]
        s.melds[index] = (R.EXPOSED_KONG, pung + [R.info(c)])
        self.note("meld", seat=seat, kind="added kong", tiles=[x[0] for x in pung] + [c])
        self.kong_made(seat)
        self.send(G.kong(seat, serial, c, G.KONG_ADDED, [x[0] for x in pung] + [c]))

    def kong_made(self, seat):
        for s in self.seats:
            s.first_turn = False
        self.last_draw_kind = 0
        self.kong_seat = seat

    def after_kong(self, seat):
        """The replacement tile from the wall's back."""
        if not self.dead:
            self.dead.append(self.live.pop())
        c = self.draw(seat, front=False)
        self.kong_seat = seat
        return c

    # -- claims on a discard ------------------------------------------------------------------

    def user_offer(self, discarder, tile):
        """The operation flags the user's seat is offered on a discard."""
        s = self.seats[OWN]
        flags = 0
        if self.judge_hand(OWN, tile, discarder)[1]:
            flags |= G.OP_WIN | G.OP_CHOW   # the chow flag names the discard as the winning tile
        if self.live:
            if discarder == (OWN - 1) % SEATS and R.chow_options(s.hand, tile, self.wild):
                flags |= G.OP_CHOW
            if R.pung_codes(s.hand, tile, self.wild):
                flags |= G.OP_PUNG
            if R.pung_codes(s.hand, tile, self.wild, 3):
                flags |= G.OP_KONG
        return flags

    def claims(self, discarder, tile):
        """Who takes the discard: a win (the user's first when offered), else a
        pung or kong or the user's chow; answers the Outcome of a win, (the
        claiming seat, whose turn it now is, and its kong's replacement tile
        or None) or None."""
        order = [(discarder + i) % SEATS for i in range(1, SEATS)]
        if OWN in order and not self.plays_itself(OWN):
            flags = self.user_offer(discarder, tile)
            if flags:
                got = self.ask_user(discarder, tile, flags)
                if got is not None:
                    return got
        for seat in order:
            if self.plays_itself(seat) and self.judge_hand(seat, tile, discarder)[1]:
                return self.win(seat, discarder, tile)
        if not self.live:
            return None
        for seat in order:
            if self.plays_itself(seat):
                codes = R.pung_codes(self.seats[seat].hand, tile, self.wild)
                if codes:
                    self.pung(seat, discarder, tile, [tile] + codes, self.next_serial())
                    return seat, None
        return None

    def ask_user(self, discarder, tile, flags):
        serial = self.next_serial()
        self.send(G.operation(OWN, serial, flags, self.turn_seconds))
        self.note("offer", serial=serial, flags=flags, own_turn=False, tiles=list(self.seats[OWN].hand),
                  discard=tile, discarder=discarder, wild=self.wild,
                  chows=R.chow_options(self.seats[OWN].hand, tile, self.wild) if flags & G.OP_CHOW else [])
        while True:
            msg = self.wait_decision(serial, (G.GM_CHOW, G.GM_PUNG, G.GM_KONG, G.GM_WIN))
            if msg is None or msg.id == G.GM_OPERATION_REPLY:
                return None
            s = self.seats[OWN]
            if msg.id == G.GM_WIN:
                claim = G.parse_win(msg)
                if claim.hand_shape != -1 and flags & G.OP_WIN:
                    return self.win(OWN, discarder, tile)
                self.refuse_win(tile)
                return None
            if msg.id in (G.GM_CHOW, G.GM_PUNG):
                c = G.parse_claim(msg)
                mine = [x for x in c.codes if x != tile]
                ok = c.claimed == tile and len(mine) == 2 and all(x in s.hand for x in mine)
                if ok and msg.id == G.GM_CHOW:
                    # Any copies of the window's kinds make the chow, not only
                    # the ones the table would pick.
                    kinds = sorted(R.kind_of(x) for x in c.codes)
                    ok = flags & G.OP_CHOW and not any(R.is_wild(x, self.wild) for x in mine) and \
                        kinds in [sorted(R.kind_of(x) for x in o) for o in R.chow_options(s.hand, tile, self.wild)]
                    if ok:
                        self.chow(OWN, discarder, tile, list(c.codes), serial)
                        return OWN, None
                elif ok and flags & G.OP_PUNG and all(R.same_kind(x, tile) for x in mine):
                    self.pung(OWN, discarder, tile, list(c.codes), serial)
                    return OWN, None
                self.log("claim the hand cannot make: %s" % (c,))
                continue
            k = G.parse_kong(msg)
            mine = [x for x in k.codes if x != tile]
            if flags & G.OP_KONG and k.kind == G.KONG_EXPOSED and k.code == tile and len(mine) == 3 and \
                    all(x in s.hand and R.same_kind(x, tile) for x in mine):
                self.exposed_kong(OWN, discarder, tile, list(k.codes), serial)
                return OWN, self.after_kong(OWN)
            self.log("kong the hand cannot make on the discard: %s" % (k,))

    def take_discard(self, seat, discarder, tile, codes, meld_type):
        s = self.seats[seat]
        self.seats[discarder].river.remove(tile)
        for c in codes:
            if c != tile:
                s.hand.remove(c)
        tiles = sorted((R.info(c) for c in codes), key=lambda t: t[2]) if meld_type == R.CHOW else \
            [R.info(c) for c in codes]
        s.melds.append((meld_type, tiles))
        self.note("meld", seat=seat, kind={R.CHOW: "chow", R.PUNG: "pung"}.get(meld_type, "kong"), tiles=list(codes),
                  claimed=tile, discarder=discarder)
        for x in self.seats:
            x.first_turn = False
        self.last_draw_kind = 0

    def chow(self, seat, discarder, tile, codes, serial):
        self.take_discard(seat, discarder, tile, codes, R.CHOW)
        self.send(G.chow(seat, serial, tile, codes))

    def pung(self, seat, discarder, tile, codes, serial):
        self.take_discard(seat, discarder, tile, codes, R.PUNG)
        self.send(G.pung(seat, serial, tile, codes))

    def exposed_kong(self, seat, discarder, tile, codes, serial):
        self.take_discard(seat, discarder, tile, codes, R.EXPOSED_KONG)
        self.kong_seat = seat
        self.send(G.kong(seat, serial, tile, G.KONG_EXPOSED, codes))

    # -- the hand's end -------------------------------------------------------------------

    def win(self, seat, source, tile):
        hand, best = self.judge_hand(seat, tile, source)
        if best is None:
            # The user's judge found a win the table's does not: the claim's
            # words decide; the result shows the hand as no-fan win.
            self.log("the user's win on 0x%03X is no win by the table's judge" % tile)
            best = (R.VALUES[42], [0] * 128, [])
        total = best[0]
        deltas = [0] * SEATS
        if source == seat:
            for s in range(SEATS):
                deltas[s] = 3 * total if s == seat else -total
        else:
            deltas[seat], deltas[source] = total, -total
        if source != seat:
            self.seats[source].river.remove(tile)
            self.seats[seat].hand.append(tile)
        self.send(G.win_reply(seat, source, tile))
        self.note("win", seat=seat, source=source, tile=tile, total=total)
        return Outcome(seat, source, tile, total, deltas, R.fan_result(hand, best, tile))

    def start_seconds(self, outcome):
        """The result's start delay: a win's lasts until its fan lines show."""
        if outcome.winner < 0:
            return self.result_seconds
        counts = struct.unpack_from("<128i", outcome.fan_result, 4)
        return R.result_start_seconds(counts, self.result_seconds)

    def finish(self, outcome):
        self.send(G.table_notice(G.NOTICE_HAND_OVER))
        for s, d in zip(self.seats, outcome.deltas):
            s.score += d
            s.money += d
        result = G.HandResult(won=outcome.winner >= 0, winner=max(outcome.winner, 0),
                              source=max(outcome.source, 0), win_tile=outcome.tile, score_delta=outcome.deltas,
                              money=[s.money for s in self.seats], hands=[list(s.hand)[:20] for s in self.seats],
                              wait_seconds=self.start_seconds(outcome), fan_result=outcome.fan_result)
        self.send(G.hand_result(result))
        self.send(G.quit_mode(*QUIT_BETWEEN_HANDS))
        self.note("result", winner=outcome.winner, source=outcome.source, tile=outcome.tile, total=outcome.total)
        self.outcomes.append(outcome)
        self.log("hand %d: %s" % (self.hand_no, "seat %d wins on 0x%03X from seat %d, %d fan"
                                  % (outcome.winner, outcome.tile, outcome.source, outcome.total)
                                  if outcome.winner >= 0 else "the wall is drawn"))
        if not self.wait_for(lambda m: m.id == G.GM_HAND_RESULT_REPLY, self.reply_timeout):
            raise ClientGone("the client did not answer the hand's result")
        self.note("result_reply")
        if outcome.winner >= 0 and outcome.winner != self.banker:
            self.banker = (self.banker + 1) % SEATS
            if self.banker == 0:
                self.wind = (self.wind + 1) % 4


def serve(args):
    """The command line: one client logs on and plays until it leaves."""
    from .launch import LaunchBlock
    from .scenario import Peer
    peer = Peer(port=args.port, log=(lambda line: print(line, flush=True)) if args.verbose else None)
    launch = LaunchBlock(user=args.user, text24=args.name, port=peer.port)
    print("demo table on 127.0.0.1:%d" % peer.port, flush=True)
    print(launch.command_line(args.program), flush=True)
    transcript = open(args.transcript, "a", encoding="utf-8") if args.transcript else None

    def record(r):
        transcript.write(json.dumps(r) + "\n")
        transcript.flush()

    table = DemoTable(PeerLink(peer), args.user, args.name, seed=args.seed, turn_seconds=args.turn_seconds,
                      bot_delay=args.bot_delay, auto_ready=args.auto_ready, result_seconds=args.result_seconds,
                      log=lambda line: print("demo: %s" % line, flush=True), transcript=record if transcript else None)
    try:
        peer.accept(timeout=args.timeout)
        entries = [M.LogonEntry(s.user, s.name, i) for i, s in enumerate(table.seats)]
        peer.logon(entries, timeout=args.timeout)
        peer.expect(M.PM_CLIENT_READY, timeout=args.timeout)
        table.play(args.hands)
    except (ScenarioError, ClientGone) as e:
        print("demo: %s" % e, file=sys.stderr, flush=True)
        return 0 if table.left or peer.closed_by_client else 1
    finally:
        peer.close()
        if transcript:
            transcript.close()
    return 0


def main(argv=None):
    ap = argparse.ArgumentParser(prog="python3 -m veko_peer.demo", description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=0, help="port to listen on (0: a free one)")
    ap.add_argument("--user", default="alice")
    ap.add_argument("--name", default="Alice")
    ap.add_argument("--program", default="VEKO.exe")
    ap.add_argument("--hands", type=int, default=None, help="hands to play (default: until the client leaves)")
    ap.add_argument("--seed", type=int, default=None)
    ap.add_argument("--turn-seconds", type=int, default=15)
    ap.add_argument("--bot-delay", type=float, default=0.8, help="seconds the table's seats think")
    ap.add_argument("--result-seconds", type=int, default=3,
                    help="seconds the result window shows before its 继续 can be pressed (a win's "
                         "result also waits until its fan lines have shown)")
    ap.add_argument("--auto-ready", action="store_true", help="the client is ready for each hand at once")
    ap.add_argument("--timeout", type=float, default=120.0, help="seconds to wait for the client to log on")
    ap.add_argument("--verbose", action="store_true", help="log every message both ways")
    ap.add_argument("--transcript", help="file to append the table's steps to, one JSON record a line "
                                         "(the time, the event, the hand and what the table dealt, offered and took)")
    return serve(ap.parse_args(argv))


if __name__ == "__main__":
    sys.exit(main())
