"""The messages of a hand being played, for table_measure:

    python3 table_messages.py OUT.bin [discards]

plays the scripted peer's demo table (tests/peer) against no client, the
table playing the user's seat as after a time-out, and writes what it sends
as it goes on the wire: the table's set-up, the deal, the wild indicator and
the turns up to `discards` discards (default 36), so that a client fed these
shows a hand well under way.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "peer"))

from veko_peer import demo  # noqa: E402
from veko_peer import game as G  # noqa: E402
from veko_peer import messages as M  # noqa: E402


class Enough(Exception):
    pass


class Recorder:
    """The table's link: keeps what it sends; the client says nothing."""

    def __init__(self, discards):
        self.sent = []
        self.discards = discards

    def send(self, msg):
        self.sent.append(msg)
        if msg.id == G.GM_DISCARD:
            self.discards -= 1
            if self.discards <= 0:
                raise Enough()

    def next(self, timeout):
        return None


class Table(demo.DemoTable):
    # the client's set-up replies come at once; its own moves never (the
    # table plays the seat)
    REPLIES = (M.GM_READY, G.GM_DEAL_REPLY, G.GM_HAND_RESULT_REPLY)

    def wait_for(self, match, timeout):
        for reply in self.REPLIES:
            probe = type("Reply", (), {"id": reply})()
            if match(probe):
                return probe
        return None


def messages(discards=36, seed=7):
    link = Recorder(discards)
    table = Table(link, seed=seed, turn_seconds=15, bot_delay=0.0, auto_ready=True)
    table.set_auto_play(demo.AUTO_SERVER)
    try:
        table.play(hands=1)
    except Enough:
        pass
    return link.sent


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: python3 table_messages.py OUT.bin [discards]")
    with open(sys.argv[1], "wb") as f:
        for m in messages(int(sys.argv[2]) if len(sys.argv) > 2 else 36):
            f.write(m.encode(False))
