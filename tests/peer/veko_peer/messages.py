"""Builders and parsers of the platform and game messages used so far.

Bodies are little-endian; texts are NUL-terminated single-byte strings of a
fixed width in the platform's code page (GBK), zero-filled behind the NUL.
"""

import struct
from dataclasses import dataclass, field
from typing import List

from .wire import Message, FramingError, REPLY_BIT, COMPRESSED_BIT, ERROR_ID

CODEPAGE = "gbk"

# Platform messages.
PM_LOGON = 0x200
PM_LOGON_REPLY = 0x80000200
PM_KEEP_ALIVE = 0x201
PM_LOGOFF = 0x202
PM_LOGOFF_REPLY = 0x80000202
PM_CLIENT_READY = 0x208
PM_EXIT_GAME = 0x21A
PM_EXIT_GAME_REPLY = 0x8000021A
PM_AUTO_PLAY = 0x21B
PM_AUTO_PLAY_REPLY = 0x8000021B
PM_SESSION_CLOSE = 0x80000219
PM_SET_TRANSFORM = 0x160
PM_USER_DROPPED = 0x229
PM_USER_RETURNED = 0x22A
PM_QUIT_ALLOWED = 0x22D
PM_QUERY = 0x230
PM_QUERY_REPLY = 0x80000230
PM_SERVER_NOTICE = 0x234
PM_USER_STATUS = 0x244
PM_REAL_PORT = 0x663
PM_ERROR = ERROR_ID

# Game messages.
GM_BASE_INFO = 0xB001
GM_TABLE_INFO = 0xB002
GM_READY = 0xB003
GM_READY_REPLY = 0x8000B003
GM_SEATING = 0xB005
GM_ROUND_WIND = 0xB006
GM_OPERATION = 0xB014
GM_DISCARD = 0xB016
GM_PLAYER_OPTION = 0xB022

NAMES = {v: k for k, v in dict(globals()).items()
         if (k.startswith("PM_") or k.startswith("GM_")) and isinstance(v, int)}


def id_name(msg_id):
    if msg_id in NAMES:
        return NAMES[msg_id]
    if msg_id & REPLY_BIT and (msg_id & ~REPLY_BIT) in NAMES:
        return NAMES[msg_id & ~REPLY_BIT] + "|REPLY"
    return "0x%X" % msg_id


def encode_text(text, limit):
    """A text in the platform's code page, cut to at most limit bytes; a str
    is cut between characters, never inside a double-byte one."""
    if not isinstance(text, str):
        return bytes(text)[:limit]
    raw = b""
    for ch in text:
        c = ch.encode(CODEPAGE)
        if len(raw) + len(c) > limit:
            break
        raw += c
    return raw


def text_field(text, width):
    """A fixed-width field: the text cut to width - 1 bytes, NUL, zeros."""
    raw = encode_text(text, width - 1)
    return raw + b"\0" * (width - len(raw))


def read_text(body, offset, width):
    """The text of a fixed-width field, ending at its first NUL or its end."""
    if offset + width > len(body):
        raise FramingError("text field at %d+%d runs past a %d-byte body" % (offset, width, len(body)))
    raw = body[offset:offset + width].split(b"\0", 1)[0]
    return raw.decode(CODEPAGE, errors="replace")


def read_strict_text(body, offset, width, what):
    """A field the client writes: the text, its NUL inside the width, and
    only zeros behind the NUL. Anything else is a FramingError."""
    field = body[offset:offset + width]
    if len(field) != width:
        raise FramingError("%s at %d+%d runs past a %d-byte body" % (what, offset, width, len(body)))
    nul = field.find(b"\0")
    if nul < 0:
        raise FramingError("%s at %d has no NUL within its %d bytes: %s" % (what, offset, width, field.hex(" ")))
    if field[nul:].strip(b"\0"):
        raise FramingError("%s at %d has bytes other than zero behind its NUL: %s"
                           % (what, offset, field.hex(" ")))
    try:
        return field[:nul].decode(CODEPAGE)
    except UnicodeDecodeError:
        raise FramingError("%s at %d is not code page 936 text: %s" % (what, offset, field.hex(" ")))


def words(*values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


# -- logon ------------------------------------------------------------------

@dataclass
class Logon:
    user: str
    text86: str      # launch block text at offset 86
    text44: str      # launch block text at offset 44
    value84: int     # launch block u16 at offset 84
    chair: int       # counted from 0
    tail: int = 3


LOGON_SIZE = 108


def build_logon(logon):
    body = (text_field(logon.user, 20) + text_field(logon.text86, 40) + text_field(logon.text44, 40)
            + struct.pack("<HHB", logon.value84, logon.chair, logon.tail) + b"\0" * 3)
    return Message(PM_LOGON, body)


def parse_logon(msg):
    if msg.id != PM_LOGON:
        raise FramingError("not a logon: %s" % msg.describe())
    b = msg.body
    if len(b) != LOGON_SIZE:
        raise FramingError("logon body has %d bytes, not %d" % (len(b), LOGON_SIZE))
    value84, chair, tail = struct.unpack_from("<HHB", b, 100)
    if tail != 3:
        raise FramingError("logon byte 104 is %d, not 3" % tail)
    if b[105:108] != b"\0\0\0":
        raise FramingError("logon bytes 105-107 are not zero: %s" % b[105:108].hex(" "))
    return Logon(read_strict_text(b, 0, 20, "logon user id"), read_strict_text(b, 20, 40, "logon text 20"),
                 read_strict_text(b, 60, 40, "logon text 60"), value84, chair, tail)


@dataclass
class LogonEntry:
    user: str
    name: str
    number: int = 0
    codepage: int = 0


@dataclass
class LogonReply:
    status: int = 1
    entries: List[LogonEntry] = field(default_factory=list)
    value: int = 0
    block1: bytes = b""
    block2: bytes = None    # None: the body ends after the first block


ENTRY_SIZE = 48


def build_logon_reply(reply):
    body = struct.pack("<HH", len(reply.entries), reply.value)
    for e in reply.entries:
        body += struct.pack("<I", (e.number & 0xFFFF) | (e.codepage & 0xFFFF) << 16)
        body += text_field(e.user, 20) + text_field(e.name, 24)
    body += struct.pack("<I", len(reply.block1)) + reply.block1
    if reply.block2 is not None:
        body += struct.pack("<I", len(reply.block2)) + reply.block2
    return Message(PM_LOGON_REPLY, body, reply.status)


def parse_logon_reply(msg):
    if msg.id != PM_LOGON_REPLY:
        raise FramingError("not a logon reply: %s" % msg.describe())
    b = msg.body
    if len(b) < 4:
        raise FramingError("logon reply body of %d bytes" % len(b))
    n, value = struct.unpack_from("<HH", b)
    pos = 4
    entries = []
    for _ in range(n):
        if pos + ENTRY_SIZE > len(b):
            raise FramingError("logon reply entries run past the body")
        first = struct.unpack_from("<I", b, pos)[0]
        entries.append(LogonEntry(read_text(b, pos + 4, 20), read_text(b, pos + 24, 24),
                                  first & 0xFFFF, first >> 16))
        pos += ENTRY_SIZE

    def block(at):
        if at + 4 > len(b):
            raise FramingError("logon reply block length at %d runs past the body" % at)
        n = struct.unpack_from("<I", b, at)[0]
        if at + 4 + n > len(b):
            raise FramingError("logon reply block of %d bytes runs past the body" % n)
        return b[at + 4:at + 4 + n], at + 4 + n

    block1, pos = block(pos)
    block2 = None
    if pos < len(b):
        block2, pos = block(pos)
    return LogonReply(msg.status, entries, value, block1, block2)


# -- platform messages without a body, and a few with one --------------------

def keep_alive():
    return Message(PM_KEEP_ALIVE)


def client_ready():
    return Message(PM_CLIENT_READY)


def logoff():
    return Message(PM_LOGOFF)


def exit_game(user):
    return Message(PM_EXIT_GAME, text_field(user, 20))


def exit_game_reply(user, status=1):
    return Message(PM_EXIT_GAME_REPLY, text_field(user, 20), status)


def parse_user_field(msg):
    """The char[20] user id at the start of PM_EXIT_GAME and its reply."""
    return read_text(msg.body, 0, 20)


def parse_exit_game(msg):
    """The client's PM_EXIT_GAME: exactly its own user id, zero-filled."""
    if msg.id != PM_EXIT_GAME or len(msg.body) != 20:
        raise FramingError("not a 20-byte exit request: %s" % msg.describe())
    return read_strict_text(msg.body, 0, 20, "exit request user id")


def error_notice(text, status):
    return Message(PM_ERROR, text.encode(CODEPAGE) + b"\0", status)


# -- game messages -----------------------------------------------------------

@dataclass
class Player:
    user: str
    name: str
    voice: int = 0
    money: int = 0
    balance: int = 0
    value: int = 0


PLAYER_RECORD = 56


def build_base_info(players, game_type=0, word1=0, tile_set=0x1F, word4=0, deal=(2, 3, 0),
                    record_size=PLAYER_RECORD):
    if len(deal) != 3:
        raise ValueError("the deal pattern is words 5 to 7: three values, not %d" % len(deal))
    body = words(game_type, word1, len(players), tile_set, word4, *deal, record_size)
    for p in players:
        rec = (text_field(p.user, 20) + text_field(p.name, 20)
               + words(p.voice, p.money, p.balance, p.value))
        body += rec[:record_size] + b"\0" * max(0, record_size - len(rec))
    return Message(GM_BASE_INFO, body)


TABLE_INFO_BODY = 164


TABLE_READY_AT_ONCE = 0x40   # table flag: the client answers GM_READY at once


def build_table_info(title="", flags=0, option=0, numbers=(0, 0), extra_time=0, min_fan=0, charge=0):
    body = bytearray(TABLE_INFO_BODY)
    # Body offset = 4 x (record word - 2): the record counts the header's two words.
    body[64:128] = text_field(title, 64)
    struct.pack_into("<6I", body, 128, flags, option, numbers[0], numbers[1], extra_time, min_fan)
    struct.pack_into("<I", body, 160, charge)
    return Message(GM_TABLE_INFO, bytes(body))


@dataclass
class Ready:
    seat: int
    watchable: int
    fan_version: int
    fan_checksum: int
    revision: int


def parse_ready(msg):
    if msg.id != GM_READY or len(msg.body) != 24:
        raise FramingError("not a 24-byte ready: %s" % msg.describe())
    seat, watchable, zero, version, checksum, revision = struct.unpack("<6I", msg.body)
    if zero:
        raise FramingError("ready word 2 is %d, not 0: %s" % (zero, msg.describe()))
    return Ready(seat, watchable, version, checksum, revision)


@dataclass
class PlayerOption:
    seat: int
    code: int
    value: int


def build_player_option(opt):
    return Message(GM_PLAYER_OPTION, words(opt.seat, opt.code, opt.value))


def parse_player_option(msg):
    if msg.id != GM_PLAYER_OPTION or len(msg.body) != 12:
        raise FramingError("not a 12-byte player option: %s" % msg.describe())
    return PlayerOption(*struct.unpack("<3I", msg.body))


# -- layouts of what the client sends -----------------------------------------

def parse_empty(msg):
    """A message the client sends without a body."""
    if msg.body:
        raise FramingError("%s carries %d body bytes; it has none" % (msg.name(), len(msg.body)))
    return None


# The client's messages whose layout is fixed, with the parser that checks it.
CLIENT_LAYOUTS = {
    PM_LOGON: parse_logon,
    PM_KEEP_ALIVE: parse_empty,
    PM_LOGOFF: parse_empty,
    PM_CLIENT_READY: parse_empty,
    PM_EXIT_GAME: parse_exit_game,
    GM_READY: parse_ready,
    GM_PLAYER_OPTION: parse_player_option,
}


def check_client_message(msg):
    """Raises FramingError when a message the client sent is off its layout.
    The client never compresses what it sends."""
    if msg.wire_id is not None and msg.wire_id & COMPRESSED_BIT:
        raise FramingError("%s came compressed (0x%08X)" % (msg.name(), msg.wire_id))
    parser = CLIENT_LAYOUTS.get(msg.id)
    if parser is not None:
        parser(msg)


# -- readable accounts of known messages, for the peer's log ---------------------

def _summary_logon(msg):
    lg = parse_logon(msg)
    return "user %r, text20 %r, text60 %r, value %d, chair %d" % (lg.user, lg.text86, lg.text44,
                                                                   lg.value84, lg.chair)


def _summary_logon_reply(msg):
    r = parse_logon_reply(msg)
    seats = ", ".join("%s/%s#%d%s" % (e.user, e.name, e.number, " cp%d" % e.codepage if e.codepage else "")
                      for e in r.entries)
    return "%d entries [%s], value %d, block1 %d bytes%s" % (
        len(r.entries), seats, r.value, len(r.block1),
        "" if r.block2 is None else ", block2 %d bytes" % len(r.block2))


def _summary_text(msg):
    return "text %r" % msg.body.split(b"\0", 1)[0].decode(CODEPAGE, errors="replace")


def _summary_user(msg):
    return "user %r" % parse_user_field(msg)


def _summary_ready(msg):
    r = parse_ready(msg)
    return "seat %d, watchable %d, fan list %d/0x%08X, revision %d" % (
        r.seat, r.watchable, r.fan_version, r.fan_checksum, r.revision)


def _summary_option(msg):
    o = parse_player_option(msg)
    return "seat %d, option %d = %d" % (o.seat, o.code, o.value)


def _summary_base_info(msg):
    n, size = msg.word(2), msg.word(8)
    # At most four players; the count and size are as the message says.
    users = [read_text(msg.body, 36 + i * size, 20) for i in range(min(n, 4)) if 36 + i * size + 20 <= len(msg.body)]
    return "type %d, %d players %s, record %d bytes" % (msg.word(0), n, users, size)


def _summary_table_info(msg):
    return "title %r, flags 0x%X, minimum fan %d" % (read_text(msg.body, 64, 64), msg.word(32), msg.word(37))


SUMMARIES = {
    PM_LOGON: _summary_logon,
    PM_LOGON_REPLY: _summary_logon_reply,
    PM_EXIT_GAME: _summary_user,
    PM_EXIT_GAME_REPLY: _summary_user,
    PM_ERROR: _summary_text,
    PM_LOGOFF_REPLY: _summary_text,
    GM_READY: _summary_ready,
    GM_PLAYER_OPTION: _summary_option,
    GM_BASE_INFO: _summary_base_info,
    GM_TABLE_INFO: _summary_table_info,
}


def summary(msg):
    """The fields of a known message in words, or None; never raises."""
    fn = SUMMARIES.get(msg.id)
    if fn is None:
        return None
    try:
        return fn(msg)
    except (FramingError, struct.error, ValueError) as e:
        return "off its layout: %s" % e


def account(msg, limit=48):
    """describe() of the message, followed by its fields in words when known."""
    fields = summary(msg)
    return msg.describe(limit) + (" {%s}" % fields if fields else "")
