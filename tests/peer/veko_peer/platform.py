"""The platform's own messages: a builder for each one the server sends, a
strict parser for each one the client sends in the platform layer, and
readable accounts of both for the transcript. Layouts as the platform
protocol gives them; bodies little-endian, texts in code page 936.
"""

import socket
import struct
from dataclasses import dataclass

from . import messages as M
from .wire import Message, FramingError, REPLY_BIT

PM_REGISTER_PROCESS = 0x1A1
PM_ADVERT_EVENT = 0x174
PM_SERVER_BOX = 0x225
PM_QUERY_LOCAL_ADDRESS = 0x231
PM_LOCAL_ADDRESS_REPLY = 0x80000231
PM_TIP = 0x249
PM_AUTO_PLAY_RIGHT = 0x8000021C
PM_SCORE_LIST = 0x80000233

NO_BOX = 0xFFFFFFFF   # server box: no text source, no link

# MB_ values the scenarios use.
MB_OK, MB_OKCANCEL, MB_YESNO = 0x0, 0x1, 0x4
MB_ICONHAND, MB_ICONINFORMATION = 0x10, 0x40
IDOK, IDCANCEL, IDYES, IDNO = 1, 2, 6, 7

u32 = M.words


def z(text):
    """A text with its NUL (str in code page 936, or bytes as they are)."""
    raw = text.encode(M.CODEPAGE) if isinstance(text, str) else bytes(text)
    return raw + b"\0"


# -- what the server sends ------------------------------------------------------

def server_box(source=0, flags=MB_OK, expected=IDOK, link_flag=NO_BOX, close=0, quit=0, text=None, link=None,
               codepage=None, area=None):
    """PM_SERVER_BOX. The string area is [text NUL] link NUL unless given raw;
    the code-page word follows only when codepage is given."""
    if area is None:
        area = (z(text) if text is not None else b"") + (z(link) if link is not None else b"")
    body = u32(source, flags, expected, link_flag, close, quit, len(area)) + area
    if codepage is not None:
        body += u32(codepage)
    return Message(PM_SERVER_BOX, body)


def user_dropped(name):
    return Message(M.PM_USER_DROPPED, z(name))


def user_returned(name):
    return Message(M.PM_USER_RETURNED, z(name))


def quit_allowed(value):
    return Message(M.PM_QUIT_ALLOWED, u32(value))


def query(cookie, flags, seconds, reply_text, text):
    return Message(M.PM_QUERY, u32(cookie, flags, seconds, 1 if reply_text else 0) + (z(text) if text is not None else b""))


def query_local_address():
    return Message(PM_QUERY_LOCAL_ADDRESS)


def server_notice(text=None, string_id=0, flags=MB_OK, seconds=0):
    return Message(M.PM_SERVER_NOTICE, u32(string_id, flags, seconds) + (z(text) if text is not None else b""))


def user_status(name, values=(0, 0, 0, 0, 0, 0)):
    return Message(M.PM_USER_STATUS, M.text_field(name, 20) + u32(*values))


def tip(title, address, width, height):
    return Message(PM_TIP, M.text_field(title, 128) + M.text_field(address, 512) + u32(width, height))


def register_process():
    return Message(PM_REGISTER_PROCESS)


def logoff_reply(reason, status=0):
    return Message(M.PM_LOGOFF_REPLY, z(reason), status)


def session_close():
    return Message(M.PM_SESSION_CLOSE, b"", 0)


def auto_play_reply(user, state, times_low=0, times_high=0, status=1):
    return Message(M.PM_AUTO_PLAY_REPLY, struct.pack("<HBB", state, times_low, times_high) + M.text_field(user, 20),
                   status)


def auto_play_right(right):
    return Message(PM_AUTO_PLAY_RIGHT, b"", right)


@dataclass
class ScoreRow:
    user: str
    value: int
    score: int


def score_list(rows, status=1, tail=b""):
    body = b"".join(M.text_field(r.user, 20) + struct.pack("<Ii", r.value, r.score) for r in rows)
    return Message(PM_SCORE_LIST, body + tail, status)


# -- what the client sends ------------------------------------------------------

@dataclass
class QueryReply:
    cookie: int
    answer: int
    text: str = None   # None: no reply text


def parse_query_reply(msg):
    b = msg.body
    if msg.id != M.PM_QUERY_REPLY or len(b) < 8 or msg.status != 0:
        raise FramingError("not a query reply: %s" % msg.describe())
    cookie, answer = struct.unpack_from("<II", b)
    if len(b) == 8:
        return QueryReply(cookie, answer)
    if b[-1:] != b"\0" or b"\0" in b[8:-1]:
        raise FramingError("query reply text is not one text with its NUL: %s" % b[8:].hex(" "))
    return QueryReply(cookie, answer, b[8:-1].decode(M.CODEPAGE))


def parse_local_address_reply(msg):
    """(dotted address, port) of the client's own end."""
    b = msg.body
    if msg.id != PM_LOCAL_ADDRESS_REPLY or len(b) != 8 or msg.status != 0:
        raise FramingError("not an 8-byte local address reply: %s" % msg.describe())
    if b[6:8] != b"\0\0":
        raise FramingError("local address reply bytes 6-7 are not zero: %s" % b.hex(" "))
    return socket.inet_ntoa(b[0:4]), struct.unpack(">H", b[4:6])[0]


def parse_advert_event(msg):
    """(value, selector) of PM_ADVERT_EVENT; selector 0 for none."""
    if msg.id != PM_ADVERT_EVENT or len(msg.body) != 28:
        raise FramingError("not a 28-byte advert event: %s" % msg.describe())
    value, zero1, f1, f2, f3, zero2, f4 = struct.unpack("<7I", msg.body)
    flags = (f1, f2, f3, f4)
    if zero1 or zero2 or any(f not in (0, 1) for f in flags) or sum(flags) > 1:
        raise FramingError("advert event off its layout: %s" % msg.describe())
    return value, (flags.index(1) + 1) if 1 in flags else 0


def _summary_query_reply(msg):
    r = parse_query_reply(msg)
    return "cookie %d, answer %d%s" % (r.cookie, r.answer, "" if r.text is None else ", text %r" % r.text)


def _summary_local_address(msg):
    return "%s:%d" % parse_local_address_reply(msg)


def _summary_server_box(msg):
    source, flags, expected, link, close, quit_, t = struct.unpack_from("<7I", msg.body)
    return "source %d, flags 0x%X, expected %d, link %s, close %d, quit %d, area %d bytes" % (
        source if source != NO_BOX else -1, flags, expected, "none" if link == NO_BOX else "yes", close, quit_, t)


M.CLIENT_LAYOUTS.update({
    M.PM_QUERY_REPLY: parse_query_reply,
    PM_LOCAL_ADDRESS_REPLY: parse_local_address_reply,
    PM_ADVERT_EVENT: parse_advert_event,
})
M.SUMMARIES.update({
    M.PM_QUERY_REPLY: _summary_query_reply,
    PM_LOCAL_ADDRESS_REPLY: _summary_local_address,
    PM_SERVER_BOX: _summary_server_box,
    M.PM_USER_DROPPED: M._summary_text,
    M.PM_USER_RETURNED: M._summary_text,
    M.PM_SERVER_NOTICE: lambda m: "id %d, flags 0x%X, %d s" % struct.unpack_from("<3I", m.body),
})
M.NAMES.update({v: k for k, v in dict(globals()).items() if k.startswith("PM_") and isinstance(v, int)})
