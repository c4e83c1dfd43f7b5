"""The game connection's scenarios (the client's side: PeerCase tests of
client/tests/game_socket_cases_wine.cpp), run by the connection's driver:

    python3 -m veko_peer.game_socket CASE --program client.exe [--runner wine-run]

They check the game's routing over the platform's connection: what reaches
the frame's handlers, which boxes the platform still shows, and the reason
the frame learns when the server ends the session.
"""

import sys

from . import connection as C
from . import game as G
from . import messages as M
from . import platform as P
from .wire import Message


def game_socket_unrouted(peers, variant):
    """A game message before the frame registers is dropped; after, the
    frame's default handler takes game messages (echoed back) but none the
    platform consumes; the logoff reply reaches it after the platform's
    close and box (the client can no longer echo it)."""
    (peer,) = peers
    peer.accept(C.CONNECT_TIMEOUT)
    before = G.round_wind(1)
    C.send_segment(peer, [before, P.quit_allowed(0)])
    C.expect_step(peer, 1)
    game = G.round_wind(2)
    platform_range = Message(0x205, b"\x01\x02\x03\x04")
    logoff = P.logoff_reply("bye")
    C.send_segment(peer, [P.quit_allowed(1), game, platform_range, logoff])
    for m in (game, platform_range):
        C.expect_echo(peer, m)
    peer.expect_close()


def game_socket_user_dropped(peers, variant):
    """Dropped before the frame registers: the platform's box. Then, with the
    frame's handlers and its flags (dropped 0, returned 1), only the
    returned player's box."""
    (peer,) = peers
    peer.accept(C.CONNECT_TIMEOUT)
    peer.send(P.user_dropped("bob"))
    C.expect_step(peer, 1)
    C.send_segment(peer, [P.user_dropped("carol"), P.user_returned("carol")])
    C.expect_step(peer, 2)
    peer.expect_close()


def game_socket_kicked(peers, variant):
    """PM_ERROR status 2 ends the session: the client closes."""
    (peer,) = peers
    peer.accept(C.CONNECT_TIMEOUT)
    C.expect_step(peer, 1)
    peer.send(M.error_notice("", 2))
    peer.expect_close()


C.CASES.update({
    "game_socket_unrouted": C.Case(game_socket_unrouted),
    "game_socket_user_dropped": C.Case(game_socket_user_dropped),
    "game_socket_kicked": C.Case(game_socket_kicked),
})

if __name__ == "__main__":
    sys.exit(C.main())
