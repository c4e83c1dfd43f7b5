"""A hand the user wins: the demo table with the user's seat dealt a hand
that can win, and every other move laid out in advance.

The user (seat 0, the banker) is dealt 1-3m 7-9m 4-6s, a lone 5m, two 7p
and two honours to throw away. Seat 1 draws the third 7p and discards it;
the user pungs it. The others throw away what they draw. The user then
waits on 5m alone: it comes by the user's own draw (a self-drawn win), or
by seat 3's discard (a win on another seat's tile); or the user's
self-drawn claim is refused by the table, the user discards and the hand
ends with the wall drawn.

The table does not act for the user: each step waits for the client's own
message, and a `User` (the end-to-end case's player at the window) is told
when the client should offer it. A win claim (GM_WIN) is checked against
the table's own judge: the seats, the serial, the winning tile and its
source, the hand shape, the meld counts and the melds of the decomposition.
"""

import struct
import time

from . import demo as D
from . import demo_rules as R
from . import game as G
from . import messages as M
from . import platform as P
from .scenario import ScenarioError

c = R.code
OWN_DEAL = [c(0, 0), c(0, 1), c(0, 2), c(0, 6), c(0, 7), c(0, 8), c(1, 3), c(1, 4), c(1, 5), c(0, 4, 1),
            c(2, 6, 1), c(2, 6, 2), c(3, 3, 1), c(4, 2, 1)]
FIRST_JUNK, SECOND_JUNK = c(3, 3, 1), c(4, 2, 1)   # north wind, white dragon
PUNG_TILE = c(2, 6, 3)
WIN_TILE = c(0, 4, 2)
INDICATOR = c(4, 0, 1)                             # red dragon: the wild is the green one
# What the other seats draw (and throw away) between the user's pung and
# the user's next draw: nothing the user's hand can take.
FILLERS = [c(1, 0, 2), c(2, 2, 3), c(1, 7, 4)]
FILLER_AFTER = c(2, 8, 4)                          # seat 1's draw after a refused claim

SPARE = 20                                         # wall tiles left behind the laid-out draws
SELF_DRAWN, ON_DISCARD, REFUSED = "self_drawn", "on_discard", "refused"
REFUSED_SHOW_MS = 2000


class User:
    """The player at the client's window; the case implements each step."""

    def discard(self, code, hand, drawn):
        """Throw away own tile code; hand: the concealed tiles, drawn: the
        tile just drawn (or None)."""
        raise NotImplementedError

    def pung(self):
        raise NotImplementedError

    def win(self, on_discard):
        raise NotImplementedError

    def refused(self):
        """The table has just refused the user's claim."""


def meld_tiles(record):
    """A MELD_INFO record of the win claim: (type, sorted TILE_INFO triples)."""
    tiles = [struct.unpack_from("<3i", record, 12 * i) for i in range(4)]
    (meld_type,) = struct.unpack_from("<i", record, 48)
    return meld_type, sorted(t for t in tiles if t[0])


class WinTable(D.DemoTable):
    """The demo table playing the laid-out hand (one hand: `play(1)`)."""

    def __init__(self, link, user, ending, **kwargs):
        kwargs.setdefault("turn_seconds", 30)
        super().__init__(link, **kwargs)
        self.user = user
        self.ending = ending
        self.claims_checked = []    # every win claim, as parsed, after its check
        self.user_discards = []
        self.taken = None           # when the client had taken the last operation
        self.refusal_pause = None   # seconds from a refusal to the next operation taken

    # -- the deal -----------------------------------------------------------------------

    def deal(self):
        # The draws in turn after the user's pung: seats 1, 2 and 3, then
        # the user (seat 3 draws the winning tile instead when it is to be
        # won on its discard); after a refused claim seat 1 once more.
        draws = [PUNG_TILE] + FILLERS[:2] + ([WIN_TILE] if self.ending == ON_DISCARD else [FILLERS[2], WIN_TILE])
        if self.ending == REFUSED:
            draws.append(FILLER_AFTER)
        planned = set(OWN_DEAL) | set(draws) | {INDICATOR}
        rest = [t for t in self.live + self.dead if t not in planned]
        self.seats[D.OWN].hand = list(OWN_DEAL)
        for seat in range(1, D.SEATS):
            self.seats[seat].hand = rest[:13]
            del rest[:13]
        # The wall's front: the indicator, then the draws in turn.
        self.live, self.dead = [INDICATOR] + draws + rest[:SPARE], rest[SPARE:]
        return list(OWN_DEAL)

    # -- the user's moves ----------------------------------------------------------------

    def decision(self, serial, ids, what):
        msg = self.wait_decision(serial, ids)
        if msg is None or msg.id not in ids:
            raise ScenarioError("the client did not answer %s (operation %d): %s"
                                % (what, serial, msg.describe() if msg else "its clock ran out"))
        return msg

    def offer(self, flags, meanwhile=None):
        """Sends the user's seat an operation; answers its serial once the
        client has taken it (the client answers messages in order: its
        reply to an address request sent after the operation comes after
        the operation's handling, its reading pauses and all). meanwhile is
        called between the sending and the wait."""
        serial = self.next_serial()
        self.send(G.operation(D.OWN, serial, flags, self.turn_seconds))
        self.send(P.query_local_address())
        if meanwhile:
            meanwhile()
        if not self.wait_for(lambda m: m.id == P.PM_LOCAL_ADDRESS_REPLY, self.reply_timeout):
            raise ScenarioError("the client did not take the operation %d within %.0f s" % (serial, self.reply_timeout))
        self.taken = time.monotonic()
        return serial

    def user_discard(self, code, drawn=None, serial=None):
        if serial is None:
            serial = self.offer(G.OP_OWN_TURN)
        self.user.discard(code, list(self.seats[D.OWN].hand), drawn)
        d = G.parse_discard(self.decision(serial, (M.GM_DISCARD,), "its turn"))
        if d.code != code:
            raise ScenarioError("the user threw away 0x%03X, the client discarded 0x%03X" % (code, d.code))
        self.user_discards.append(d.code)
        self.discard(D.OWN, serial, d.code)

    def other_turn(self, seat):
        """The seat draws and throws the drawn tile away."""
        drawn = self.draw(seat, front=True)
        serial = self.next_serial()
        self.send(G.operation(seat, serial, G.OP_OWN_TURN, self.turn_seconds))
        self.discard(seat, serial, drawn)
        return drawn

    def user_pung(self, discarder, tile):
        serial = self.offer(G.OP_PUNG)
        self.user.pung()
        claim = G.parse_claim(self.decision(serial, (G.GM_PUNG,), "the pung offer"))
        mine = sorted(x for x in claim.codes if x != tile)
        if claim.claimed != tile or mine != sorted(x for x in self.seats[D.OWN].hand if R.same_kind(x, tile)):
            raise ScenarioError("the pung claim %s is not 0x%03X with the user's two" % (claim, tile))
        self.pung(D.OWN, discarder, tile, list(claim.codes), serial)

    def user_win(self, source, tile, flags):
        """Offers the win; answers the claim, checked against the table's judge."""
        serial = self.offer(flags)
        self.user.win(source != D.OWN)
        claim = G.parse_win(self.decision(serial, (G.GM_WIN,), "the win offer"))
        self.check_claim(claim, serial, source, tile)
        self.claims_checked.append(claim)
        return claim

    def check_claim(self, claim, serial, source, tile):
        problems = []
        if (claim.seat, claim.serial, claim.source, claim.code) != (D.OWN, serial, source, tile):
            problems.append("seat %d serial %d from seat %d tile 0x%03X; the table's: %d %d %d 0x%03X"
                            % (claim.seat, claim.serial, claim.source, claim.code, D.OWN, serial, source, tile))
        hand, best = self.judge_hand(D.OWN, tile, source)
        if best is None:
            raise ScenarioError("the laid-out hand is no win by the table's judge")
        declared = len(hand.melds)
        if (claim.hand_shape, claim.meld_count, claim.declared_melds) != (0, R.COMPLETE_MELDS, declared):
            problems.append("shape %d, %d melds, %d declared; the judge's: 0, %d, %d"
                            % (claim.hand_shape, claim.meld_count, claim.declared_melds, R.COMPLETE_MELDS, declared))
        got = [meld_tiles(r) for r in claim.melds]
        want = [(t, sorted(tuple(x) for x in tiles)) for t, tiles in best[2]]
        if sorted(got[:R.COMPLETE_MELDS]) != sorted(want) or any(m[1] for m in got[R.COMPLETE_MELDS:]):
            problems.append("melds %s; the judge's %s" % (got, want))
        if got[:declared] != want[:declared]:
            problems.append("the declared melds do not come first: %s" % (got,))
        if any(any(t) for t in claim.tiles):
            problems.append("a tile list beside the melds: %s" % (claim.tiles,))
        if problems:
            raise ScenarioError("the win claim differs from the table's judge:\n  " + "\n  ".join(problems))

    # -- the hand -----------------------------------------------------------------------

    def run_turns(self):
        self.user_discard(FIRST_JUNK)
        self.user_pung(1, self.other_turn(1))
        self.user_discard(SECOND_JUNK)
        for seat in (1, 2):
            self.other_turn(seat)
        if self.ending == ON_DISCARD:
            tile = self.other_turn(3)
            self.user_win(3, tile, G.OP_WIN | G.OP_CHOW)
            return self.win(D.OWN, 3, tile)
        self.other_turn(3)
        tile = self.draw(D.OWN, front=True)
        self.user_win(D.OWN, tile, G.OP_OWN_TURN | G.OP_WIN)
        if self.ending == SELF_DRAWN:
            return self.win(D.OWN, D.OWN, tile)
        # The table refuses the claim: the client shows the hand for a while;
        # the user may no longer win and throws the tile away.
        self.send(G.win_reply(D.OWN, D.OWN, tile, accepted=False, hand=self.seats[D.OWN].hand,
                              show_ms=REFUSED_SHOW_MS))
        refused = time.monotonic()
        serial = self.offer(G.OP_OWN_TURN, meanwhile=self.user.refused)
        # How long the client's reading stood still after the refusal.
        self.refusal_pause = self.taken - refused
        self.user_discard(tile, drawn=tile, serial=serial)
        self.other_turn(1)
        return D.Outcome()

    def claims(self, discarder, tile):
        raise AssertionError("the laid-out hand makes its claims in run_turns")
