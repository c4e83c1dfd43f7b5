"""Command line of the peer.

    python3 -m veko_peer [--port N] [--user alice] [--name Alice] [--chair 0]
                         [--quiet] [--program VEKO.exe] [--serve]

Prints the client's launch command line for a peer on 127.0.0.1. With
--serve it also listens there, runs the logon exchange for the one client,
then logs every message both ways until the client leaves.
"""

import argparse
import sys

from . import messages as M
from .launch import LaunchBlock
from .scenario import Peer, ScenarioError


def main(argv=None):
    ap = argparse.ArgumentParser(prog="python3 -m veko_peer", description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=0, help="port to listen on (0: a free one)")
    ap.add_argument("--user", default="alice")
    ap.add_argument("--name", default="Alice", help="second user text and display name")
    ap.add_argument("--chair", type=int, default=0, help="chair counted from 0 (4-7 watch)")
    ap.add_argument("--quiet", action="store_true", help="add a nonzero 14th argument")
    ap.add_argument("--program", default="VEKO.exe")
    ap.add_argument("--serve", action="store_true", help="listen and run the logon exchange")
    ap.add_argument("--timeout", type=float, default=60.0)
    args = ap.parse_args(argv)

    peer = Peer(port=args.port, log=lambda line: print(line, flush=True)) if args.serve else None
    port = peer.port if peer else (args.port or 9000)
    launch = LaunchBlock(chair=args.chair, user=args.user, text24=args.name, port=port,
                         last=1 if args.quiet else None)
    print(launch.command_line(args.program), flush=True)
    if not peer:
        return 0
    try:
        peer.accept(timeout=args.timeout)
        seat = args.chair % 4
        entries = [M.LogonEntry("player%d" % i, "Player %d" % i, i) for i in range(4)]
        entries[seat] = M.LogonEntry(args.user, args.name, seat)
        peer.logon(entries, timeout=args.timeout)
        peer.expect(M.PM_CLIENT_READY, timeout=args.timeout)
        peer.expect_close(timeout=args.timeout)
    except ScenarioError as e:
        print(e, file=sys.stderr)
        return 1
    finally:
        peer.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
