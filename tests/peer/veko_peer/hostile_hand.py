"""The hostile table's dropped game cases inside a whole hand against the
client's game object (the client's side: client/tests/game_hand_cases_wine.cpp),
run by the connection's driver:

    python3 -m veko_peer.hostile_hand hostile_hand_1 --program client.exe [--runner wine-run]

Every game case the client must log and drop (veko_peer.hostile.model_cases:
bodies cut short or empty, seats off the table, tile codes of no tile) is
sent in the middle of game_hand's hand; the hand then goes on as if they had
not come: the client sends nothing for them (the peer's expects are strict),
and its model at the end equals the peer's, every tile in one place.
"""

import sys

from . import connection as C
from . import game_hand
from . import hostile as H
from .scenario import ScenarioError

PARTS = 2


def _messages(part):
    out = []
    for k, case in enumerate(H.model_cases()):
        if k % PARTS == part - 1:
            out += [m for m in H.messages_of(case) if not isinstance(m, (bytes, bytearray))]
    return out


def _one_place(table):
    """Every tile code of the peer's model in one place (hand, meld, river
    or flowers of one seat)."""
    seen = {}
    for s in range(4):
        places = [("hand", table.hands[s]), ("river", table.rivers[s]), ("flowers", table.flowers[s])]
        places += [("meld", codes) for _, codes in table.melds[s]]
        for where, codes in places:
            for c in codes:
                if c and c in seen:
                    raise ScenarioError("tile 0x%03X both in %s and in seat %d's %s" % (c, seen[c], s, where))
                seen[c] = "seat %d's %s" % (s, where)


def hostile_hand(peers, variant, part):
    table = game_hand.play_hand(peers[0], bad=_messages(part))
    _one_place(table)


C.CASES.update({"hostile_hand_%d" % p: C.Case(lambda peers, variant, p=p: hostile_hand(peers, variant, p))
                for p in range(1, PARTS + 1)})

if __name__ == "__main__":
    sys.exit(C.main())
