"""The platform layer's requests (the client's side: PeerCase tests of
platform/net/tests/platform_cases_wine.cpp), run by the connection's driver:

    python3 -m veko_peer.platform_cases CASE --program client.exe [--runner wine-run]

Leaving the game (PM_EXIT_GAME and its reply, a refusal, no reply), the
requests that wait for nothing: keep-alive, client ready, advert events and
the logoff; and the logon's ways out, each watched for its wait dialog.
"""

import sys

from . import connection as C
from . import messages as M
from . import platform as P


def _exit_request(peer):
    msg = peer.expect(M.PM_EXIT_GAME, timeout=C.STEP_TIMEOUT, strict=True)
    user = M.parse_exit_game(msg)
    if user != "alice":
        raise C.ScenarioError("exit request for %r" % user)


def exit_game_left(peers, variant):
    (peer,) = peers
    peer.accept(C.CONNECT_TIMEOUT)
    _exit_request(peer)
    peer.send(M.exit_game_reply("alice", status=1))
    peer.expect_close()


def exit_game_refused(peers, variant):
    (peer,) = peers
    peer.accept(C.CONNECT_TIMEOUT)
    _exit_request(peer)
    peer.send(M.exit_game_reply("alice", status=3))
    C.expect_step(peer, 1)
    peer.expect_close()


def exit_game_no_reply(peers, variant):
    (peer,) = peers
    peer.accept(C.CONNECT_TIMEOUT)
    _exit_request(peer)
    peer.close()


def platform_requests(peers, variant):
    (peer,) = peers
    peer.ignore = set()   # the keep-alive is part of the order checked
    peer.accept(C.CONNECT_TIMEOUT)
    peer.expect(M.PM_KEEP_ALIVE, timeout=C.STEP_TIMEOUT, strict=True)
    peer.expect(M.PM_CLIENT_READY, timeout=C.STEP_TIMEOUT, strict=True)
    for want in ((77, 2), (5, 0)):
        got = P.parse_advert_event(peer.expect(P.PM_ADVERT_EVENT, timeout=C.STEP_TIMEOUT, strict=True))
        if got != want:
            raise C.ScenarioError("advert event (value, selector) %s, expected %s" % (got, want))
    peer.expect(M.PM_LOGOFF, timeout=C.STEP_TIMEOUT, strict=True)
    peer.expect_close()


def logon_wait(peers, variant):
    """Accepted (skinned and plain), refused, the connection lost before the
    reply; "unreachable" connects elsewhere and the peer sees nothing."""
    (peer,) = peers
    if variant == "unreachable":
        return
    peer.accept(C.CONNECT_TIMEOUT)
    if variant == "lost":
        peer.expect(M.PM_LOGON, timeout=C.STEP_TIMEOUT)
        peer.close()
        return
    peer.logon([M.LogonEntry("alice", "Alice")], status=4 if variant == "refused" else 1)
    peer.expect_close()


C.CASES.update({f.__name__: C.Case(f) for f in (exit_game_left, exit_game_refused, exit_game_no_reply,
                                                 platform_requests)})
C.CASES["logon_wait"] = C.Case(logon_wait, variants=("skinned", "plain", "refused", "lost", "unreachable"))

if __name__ == "__main__":
    sys.exit(C.main())
