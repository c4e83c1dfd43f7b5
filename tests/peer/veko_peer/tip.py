"""The server's tip (PM_TIP) end to end: the peer's side of the scenario and
its driver, which is the connection scenarios' driver with this case added:

    python3 -m veko_peer.tip tip --program client.exe [--runner wine-run]

PM_TIP    peer -> client   char[128] title, char[512] address, u32 width,
                           u32 height (texts in the program's code page,
                           NUL-padded)
"""

import struct
import sys

from . import connection as C
from . import messages as M
from .wire import Message

PM_TIP = 0x249
M.NAMES.setdefault(PM_TIP, "PM_TIP")

TITLE_BYTES = 128
ADDRESS_BYTES = 512


def tip_message(title, address, width, height):
    """A PM_TIP body; title and address are cut to leave their NUL."""
    def field(text, width_bytes):
        raw = text.encode("gbk")[:width_bytes - 1]
        return raw + b"\0" * (width_bytes - len(raw))
    body = field(title, TITLE_BYTES) + field(address, ADDRESS_BYTES) + struct.pack("<II", width, height)
    return Message(PM_TIP, body)


def tip(peers, variant):
    """A tip opens the tip window while the connection's notifications are
    off (a message sent right behind it is taken only once the window is
    up); a tip without an address opens nothing; a second tip re-creates the
    window with its own size and title."""
    (peer,) = peers
    peer.accept(C.CONNECT_TIMEOUT)
    C.send_segment(peer, [tip_message("每日提示", "about:blank", 420, 300), Message(C.DATA, b"behind the tip")])
    C.expect_step(peer, 1, timeout=60.0)
    C.send_segment(peer, [tip_message("无地址", "", 200, 100),
                          tip_message("第二条", "http://127.0.0.1:9/tip.html", 500, 360)])
    C.expect_step(peer, 2, timeout=60.0)
    peer.expect_close(timeout=30.0)


C.CASES["tip"] = C.Case(tip)


if __name__ == "__main__":
    sys.exit(C.main())
