"""Builders and parsers of the platform and game messages used so far.

Bodies are little-endian; texts are NUL-terminated single-byte strings of a
fixed width in the platform's code page (GBK), zero-filled behind the NUL.
"""

import struct
from dataclasses import dataclass, field
from typing import List

from .wire import Message, FramingError, REPLY_BIT, ERROR_ID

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


def text_field(text, width):
    """A fixed-width field: the text cut to width - 1 bytes, NUL, zeros."""
    raw = text.encode(CODEPAGE) if isinstance(text, str) else bytes(text)
    raw = raw[:width - 1]
    return raw + b"\0" * (width - len(raw))


def read_text(body, offset, width):
    """The text of a fixed-width field, ending at its first NUL or its end."""
    if offset + width > len(body):
        raise FramingError("text field at %d+%d runs past a %d-byte body" % (offset, width, len(body)))
    raw = body[offset:offset + width].split(b"\0", 1)[0]
    return raw.decode(CODEPAGE, errors="replace")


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
    return Logon(read_text(b, 0, 20), read_text(b, 20, 40), read_text(b, 60, 40), value84, chair, tail)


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
    seat, watchable, _, version, checksum, revision = struct.unpack("<6I", msg.body)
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
