"""Checks a file of messages the client sent, as the peer reads them off
the wire: every message must keep its layout (messages.check_client_message,
with the game's and the platform's parsers). With --expect, the one message
of that id must parse to the given fields (a dotted name reads a field of a
field).

    python3 -m veko_peer.check_file FILE [--expect NAME field=value ...]
"""
import sys

from . import game, messages as M, platform  # noqa: F401  (their parsers join CLIENT_LAYOUTS)
from . import wire


def main(argv):
    if len(argv) < 1:
        print(__doc__)
        return 2
    with open(argv[0], "rb") as f:
        msgs = wire.decode_all(f.read())
    for msg in msgs:
        M.check_client_message(msg)
        print(M.summary(msg))
    if "--expect" in argv:
        at = argv.index("--expect")
        name, fields = argv[at + 1], argv[at + 2:]
        msg_id = getattr(game, name, None) or getattr(M, name, None) or getattr(platform, name)
        found = [m for m in msgs if m.id == msg_id]
        if len(found) != 1:
            print("expected one %s, found %d" % (name, len(found)))
            return 1
        parsed = M.CLIENT_LAYOUTS[msg_id](found[0])
        for pair in fields:
            key, want = pair.split("=", 1)
            got = parsed
            for part in key.split("."):  # head.prop: a field of a field
                got = getattr(got, part)
            got = str(got)
            if got != want:
                print("%s.%s is %s, expected %s" % (name, key, got, want))
                return 1
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except wire.FramingError as e:
        print("framing error: %s" % e)
        sys.exit(1)
