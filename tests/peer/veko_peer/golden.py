"""Golden files: messages the peer writes, for the client's own reader.

    python3 -m veko_peer.golden OUTDIR

writes, per case, NAME.bin (the bytes on the wire, possibly several
messages, possibly compressed) and NAME.plain (the same messages as the
client must hand them on: expanded, bit 30 clear), and manifest.txt with one
line per case: NAME COUNT. The cases' contents are fixed, so the reader's
test can check their fields.
"""

import os
import sys

from . import messages as M
from .wire import Message

LOGON_ENTRIES = [M.LogonEntry("alice", "Alice", 1), M.LogonEntry("bob", "鲍勃", 2, 936)]


def cases():
    reply = M.build_logon_reply(M.LogonReply(1, LOGON_ENTRIES, 5, b"extra"))
    logon = M.build_logon(M.Logon("alice", "AliceRow", "x", 7, 2))
    base = M.build_base_info([M.Player("alice", "Alice", 1, 1000), M.Player("bob", "Bob", 2, 2000)])
    table = M.build_table_info("table one", flags=M.TABLE_READY_AT_ONCE, min_fan=8)
    mixed = [M.keep_alive(), reply, M.client_ready(), M.error_notice("bye", 4), base, table]
    return [
        # name, [(message, compress)]
        ("logon", [(logon, False)]),
        ("logon_reply", [(reply, False)]),
        ("logon_reply_compressed", [(reply, True)]),
        ("empty_messages", [(M.keep_alive(), False), (M.client_ready(), False),
                            (Message(0x80000201, b"", 9), False)]),
        ("error_notice", [(M.error_notice("kicked", 1), False)]),
        ("compressed_empty", [(Message(0xB030, b""), True)]),
        ("mixed_stream", [(m, i % 2 == 1 and m.id != M.PM_ERROR) for i, m in enumerate(mixed)]),
        ("base_info", [(base, False)]),
        ("table_info", [(table, False)]),
    ]


def write(outdir, case_list=None):
    """Writes the cases (by default this module's) into outdir."""
    os.makedirs(outdir, exist_ok=True)
    lines = []
    for name, msgs in cases() if case_list is None else case_list:
        wire = b"".join(m.encode(c) for m, c in msgs)
        plain = b"".join(m.encode(False) for m, _ in msgs)
        with open(os.path.join(outdir, name + ".bin"), "wb") as f:
            f.write(wire)
        with open(os.path.join(outdir, name + ".plain"), "wb") as f:
            f.write(plain)
        lines.append("%s %d\n" % (name, len(msgs)))
    with open(os.path.join(outdir, "manifest.txt"), "w") as f:
        f.writelines(lines)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: python3 -m veko_peer.golden OUTDIR")
    write(sys.argv[1])
