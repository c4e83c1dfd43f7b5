"""The game's own messages: a builder for every message the server sends and
a strict parser for every message the client sends.

Bodies are runs of little-endian 32-bit words (word i at byte 4 i); texts
are NUL-terminated GBK strings in fields of a fixed width. A seat is 0 to
the table's player count - 1. Importing this module also makes the game
messages readable in the peer's transcript and checks the client's game
messages as they arrive (messages.SUMMARIES and messages.CLIENT_LAYOUTS).

The set-up (GM_BASE_INFO), the table record (GM_TABLE_INFO), GM_READY and
GM_PLAYER_OPTION are in messages.py.
"""

import struct
from dataclasses import dataclass, field
from typing import List, Tuple

from . import messages as M
from .messages import (GM_BASE_INFO, GM_TABLE_INFO, GM_READY, GM_READY_REPLY, GM_SEATING, GM_ROUND_WIND,
                       GM_OPERATION, GM_DISCARD, GM_PLAYER_OPTION, PM_AUTO_PLAY, text_field, read_text,
                       read_strict_text, words)
from .wire import Message, FramingError

# -- ids --------------------------------------------------------------------

GM_FAN_DATA = 0xB004
GM_WATCHABLE = 0xB007
GM_WATCHABLE_REPLY = 0x8000B007
GM_HAND_RESULT = 0xB008
GM_HAND_RESULT_REPLY = 0x8000B008
GM_QUIT_MODE = 0xB009
GM_MULTIPLE = 0xB00A
GM_MULTIPLE_REPLY = 0x8000B00A
GM_AWARD = 0xB00B
GM_BUILD_WALL = 0xB010
GM_DICE = 0xB011
GM_DEAL = 0xB012
GM_DEAL_REPLY = 0x8000B012
GM_WILD_TILE = 0xB013
GM_OPERATION_REPLY = 0x8000B014
GM_SHOW_FLOWER = 0xB015
GM_DRAW_TILE = 0xB017
GM_CALL = 0xB018
GM_CHOW = 0xB019
GM_PUNG = 0xB01A
GM_KONG = 0xB01B
GM_WIN = 0xB01C
GM_WIN_REPLY = 0x8000B01C
GM_TABLE_SNAPSHOT = 0xB01D
GM_VOICE_PHRASE = 0xB020
GM_TABLE_NOTICE = 0xB021
GM_SEAT_EFFECT = 0xB023
GM_B030 = 0xB030
GM_B031_REPLY = 0x8000B031
GM_EXTRA_TIME_REQUEST = 0xB032
GM_EXTRA_TIME_REPLY = 0x8000B032
GM_PROPS_ENABLE = 0xB05B
GM_PROP_STATE = 0xB05C
GM_HAND_CODES = 0xB060
GM_PROP_FIND_INFO = 0x8000B061
GM_CALL_STATE = 0xB062
GM_FAN_HELPER = 0xB063
GM_PROP_EFFECTS = 0x8000B065
GM_B088_REPLY = 0x8000B088
GM_REFRESH = 0xB090
GM_REFRESH_REPLY = 0x8000B090
GM_PROP_LIST = 0xB093
GM_PROP_USE = 0xB094
GM_PROP_USE_REPLY = 0x8000B094
GM_PROP_RESULT = 0x8000B095
PM_ADVERT = 0x205
PM_PROP_ACTION = 0x2110
PM_QUERY_OPTIONS = 0x23A
PM_QUERY_OPTIONS_REPLY = 0x8000023A
PM_EXCHANGE_OFFER = 0x23B
PM_EXCHANGE = 0x23C
PM_EXCHANGE_REPLY = 0x8000023C
PM_NOTICE = 0x23D
PM_PLAYER_MONEY = 0x23E
PM_CHARGE_OFFER = 0x241
PM_CHARGE = 0x242
PM_CHARGE_REPLY = 0x80000242
PM_SOUND_OBJECT = 0x66100

M.NAMES.update({v: k for k, v in dict(globals()).items()
                if (k.startswith("PM_") or k.startswith("GM_")) and isinstance(v, int)})

# GM_OPERATION flags.
OP_CHOW, OP_PUNG, OP_KONG, OP_CALL, OP_WIN, OP_OWN_TURN, OP_FLOWER, OP_SPECIAL, OP_WIN_ON_DRAW = (
    1, 2, 4, 8, 16, 32, 64, 128, 256)
# GM_KONG kinds.
KONG_EXPOSED, KONG_CONCEALED, KONG_ADDED, KONG_WINDS, KONG_DRAGONS = 0, 1, 2, 4, 5
# Table notice codes.
NOTICE_HAND_OVER, NOTICE_HAND_STARTS, NOTICE_CHAT, NOTICE_PAUSE = 2, 3, 8, 13
NOTICE_SCORE_BOARD = 12   # puts the score board up

CLIENT_REVISION = 1001
SETTINGS_SIZE = 292
WIN_BODY = 544
FAN_RESULT_SIZE = 1160
HAND_RESULT_BODY = 1612
SNAPSHOT_BODY = 2300
MELD_SIZE = 52
PROP_HEAD = 64
PROP_STEP = 28


def _u32s(body, offset, n):
    return list(struct.unpack_from("<%dI" % n, body, offset))


def _i32s(body, offset, n):
    return list(struct.unpack_from("<%di" % n, body, offset))


def _seats(values, n=4):
    """A per-seat list padded (or cut) to n entries."""
    values = list(values)[:n]
    return values + [0] * (n - len(values))


def _exact(msg, msg_id, size, what):
    if msg.id != msg_id:
        raise FramingError("not a %s: %s" % (what, msg.describe()))
    if len(msg.body) != size:
        raise FramingError("%s body has %d bytes, not %d: %s" % (what, len(msg.body), size, msg.describe()))


def _zero(value, what, msg):
    if value:
        raise FramingError("%s is %d, not 0: %s" % (what, value, msg.describe()))


# -- server to client --------------------------------------------------------

def ready_reply(seat, voice=0, watchable=0, kept=0, banker=0, counters=(1, 0, 0, 0), countdown=0, status=1):
    return Message(GM_READY_REPLY, words(seat, voice, watchable, kept, banker, *_seats(counters), countdown),
                   status)


def fan_data(version, checksum, data):
    return Message(GM_FAN_DATA, words(version, checksum) + bytes(data))


def seating(order, banker, claim_mask=0):
    """order: the turn-order position of the players of seats 0, 1, ..."""
    return Message(GM_SEATING, words(*_seats(order), banker, claim_mask))


def round_wind(wind):
    return Message(GM_ROUND_WIND, words(wind))


def watchable_reply(seat, watchable, codes, status=1):
    return Message(GM_WATCHABLE_REPLY, words(seat, watchable, len(codes), *codes), status)


@dataclass
class HandResult:
    won: bool = True
    winner: int = 0
    source: int = 0
    win_tile: int = 0
    score_delta: List[int] = field(default_factory=lambda: [0] * 4)
    money: List[int] = field(default_factory=lambda: [0] * 4)
    hands: List[List[int]] = field(default_factory=lambda: [[], [], [], []])
    timer_count: int = 0
    wait_seconds: int = 0
    fan_result: bytes = bytes(FAN_RESULT_SIZE)   # 290 words as the judge fills them
    kept: bytes = bytes(28)                       # 1584-1611


def hand_result(r):
    body = bytearray(HAND_RESULT_BODY)
    struct.pack_into("<4I", body, 0, 0 if r.won else 1, r.winner, r.source, r.win_tile)
    struct.pack_into("<4i", body, 16, *_seats(r.score_delta))
    struct.pack_into("<4i", body, 32, *_seats(r.money))
    hands = _seats(r.hands, 4)
    for s in range(4):
        hand = list(hands[s] or [])
        struct.pack_into("<I", body, 48 + 4 * s, len(hand))
        for i, code in enumerate(hand[:20]):
            struct.pack_into("<I", body, 64 + 80 * s + 4 * i, code)
    struct.pack_into("<I", body, 384, r.timer_count)
    struct.pack_into("<I", body, 420, r.wait_seconds)
    if len(r.fan_result) != FAN_RESULT_SIZE:
        raise ValueError("a FAN_RESULT is %d bytes, not %d" % (FAN_RESULT_SIZE, len(r.fan_result)))
    body[424:1584] = r.fan_result
    body[1584:1612] = bytes(r.kept)[:28].ljust(28, b"\0")
    return Message(GM_HAND_RESULT, bytes(body))


def quit_mode(flag_a, flag_b):
    return Message(GM_QUIT_MODE, words(flag_a, flag_b))


def multiple_offer(highest, current, base, seconds):
    return Message(GM_MULTIPLE, words(0, (highest & 0xFF) | (current & 0xFF) << 8 | (base & 0xFFFF) << 16, seconds))


def multiple_reply(shifts, base, status=1):
    return Message(GM_MULTIPLE_REPLY, words(*_seats(shifts), base), status)


def award(seat, word1=0, flag=1, kind=2, rest=b""):
    return Message(GM_AWARD, words(seat, word1, flag, kind) + bytes(rest))


def build_wall(stacks):
    return Message(GM_BUILD_WALL, words(0, 0, *stacks))


THROW_FLAG = 1 << 27


def dice(seat, faces, throw_flag=False):
    return Message(GM_DICE, words(seat, THROW_FLAG if throw_flag else 0, len(faces), *faces))


def deal(dealer, dice_total, codes):
    return Message(GM_DEAL, words(dealer, dice_total, len(codes), *codes))


def wild_tile(from_front, skip, indicator, wild):
    return Message(GM_WILD_TILE, words(1 if from_front else 0, skip, indicator, 0, wild))


def operation(seat, serial, flags, turn_seconds=0):
    return Message(GM_OPERATION, words(seat, serial, flags, turn_seconds))


def operation_settled(serial, mask, status=1):
    """The server's GM_OPERATION_REPLY: the operation kinds that are settled."""
    return Message(GM_OPERATION_REPLY, words(0, serial, mask), status)


def show_flower(seat, serial, flower):
    return Message(GM_SHOW_FLOWER, words(seat, serial, flower))


def discard(seat, serial, code, flag=0):
    return Message(GM_DISCARD, words(seat, serial, code, flag))


def draw_tile(seat, kind, from_front, skip, code):
    return Message(GM_DRAW_TILE, words(seat, kind, 1 if from_front else 0, skip, code))


def call(seat, discard_tile, win_restriction, kong_permission, ready_state, discard_flag=1):
    return Message(GM_CALL, words(seat, 0, discard_tile, win_restriction, kong_permission, ready_state,
                                  discard_flag))


def chow(seat, serial, claimed, codes):
    return Message(GM_CHOW, words(seat, serial, claimed, *codes))


def pung(seat, serial, claimed, codes):
    return Message(GM_PUNG, words(seat, serial, claimed, *codes))


def kong(seat, serial, code, kind, codes):
    return Message(GM_KONG, words(seat, serial, code, kind, *codes))


def win_reply(winner, source, code, flags=0, accepted=True, hand=(), show_ms=0):
    body = words(winner, source, code, flags)
    if not accepted:
        body += words(len(hand), show_ms, *hand)
    return Message(GM_WIN_REPLY, body, 1 if accepted else 0)


def meld(codes, meld_type):
    """A 52-byte MELD_INFO: four {code, suit, rank} records and the type."""
    codes = list(codes)[:4] + [0] * (4 - len(codes))
    raw = b"".join(struct.pack("<3I", c, (c >> 8) & 0xF if c else 0, (c >> 4) & 0xF if c else 0) for c in codes)
    return raw + struct.pack("<i", meld_type)


@dataclass
class Snapshot:
    phase: int = 4
    counters: Tuple[int, int, int, int] = (1, 0, 0, 0)
    wall_size: int = 136
    table_value: int = 0
    last_discard_seat: int = 0
    last_discard: int = 0
    last_kong_seat: int = 0
    last_kong: int = 0
    dealer: int = 0
    dice: int = 7
    wall_stacks: Tuple[int, ...] = (17, 17, 17, 17)
    indicator: int = 0
    wild: int = 0
    player_flags: Tuple[int, ...] = (0, 0, 0, 0)
    ready_state: Tuple[int, ...] = (0, 0, 0, 0)
    first_turn: Tuple[int, ...] = (0, 0, 0, 0)
    own_watchable: int = 0
    own_requests_left: int = 0
    own_win_restriction: int = 0
    own_kong_permission: int = 0
    hand_counts: Tuple[int, ...] = (13, 13, 13, 13)
    own_hand: List[int] = field(default_factory=list)          # up to 20 codes
    melds: List[List[bytes]] = field(default_factory=lambda: [[], [], [], []])   # MELD_INFO records a seat
    rivers: List[List[int]] = field(default_factory=lambda: [[], [], [], []])
    flowers: List[List[int]] = field(default_factory=lambda: [[], [], [], []])
    scores: Tuple[int, ...] = (0, 0, 0, 0)
    kept: Tuple[Tuple[int, ...], ...] = ((0,) * 4, (0,) * 4, (0,) * 4)
    dim_index: Tuple[int, ...] = (0, 0, 0, 0)
    claims: List[List[Tuple[int, int]]] = field(default_factory=lambda: [[], [], [], []])  # {code, from seat}
    banker_countdown: int = 0


def table_snapshot(s):
    b = bytearray(SNAPSHOT_BODY)
    struct.pack_into("<I4I", b, 0, s.phase, *_seats(s.counters))
    struct.pack_into("<6i", b, 20, s.wall_size, s.table_value, s.last_discard_seat, s.last_discard,
                     s.last_kong_seat, s.last_kong)
    struct.pack_into("<2i", b, 52, s.dealer, s.dice)
    struct.pack_into("<4i", b, 60, *_seats(s.wall_stacks))
    struct.pack_into("<2I", b, 76, s.indicator, s.wild)
    struct.pack_into("<4i", b, 84, *_seats(s.player_flags))
    struct.pack_into("<4i", b, 100, *_seats(s.ready_state))
    struct.pack_into("<4i", b, 116, *_seats(s.first_turn))
    struct.pack_into("<I", b, 132, s.own_watchable)
    struct.pack_into("<3i", b, 140, s.own_requests_left, s.own_win_restriction, s.own_kong_permission)
    struct.pack_into("<4I", b, 152, *_seats(s.hand_counts))
    struct.pack_into("<20I", b, 168, *_seats(s.own_hand, 20))
    for seat in range(4):
        melds = list(s.melds[seat])[:4]
        struct.pack_into("<I", b, 248 + 4 * seat, len(melds))
        for i, m in enumerate(melds):
            off = 264 + (seat * 4 + i) * MELD_SIZE
            b[off:off + MELD_SIZE] = m
        river = list(s.rivers[seat])[:48]
        struct.pack_into("<I", b, 1096 + 4 * seat, len(river))
        struct.pack_into("<48I", b, 1112 + 192 * seat, *_seats(river, 48))
        flowers = list(s.flowers[seat])[:8]
        struct.pack_into("<I", b, 1880 + 4 * seat, len(flowers))
        struct.pack_into("<8I", b, 1896 + 32 * seat, *_seats(flowers, 8))
        pairs = list(s.claims[seat])[:6]
        for i, (code, source) in enumerate(pairs):
            struct.pack_into("<Ii", b, 2104 + 48 * seat + 8 * i, code, source)
    struct.pack_into("<4i", b, 2024, *_seats(s.scores))
    for k in range(3):
        struct.pack_into("<4i", b, 2040 + 16 * k, *_seats(s.kept[k]))
    struct.pack_into("<4I", b, 2088, *_seats(s.dim_index))
    struct.pack_into("<i", b, 2296, s.banker_countdown)
    return Message(GM_TABLE_SNAPSHOT, bytes(b))


def voice_phrase(seat, user, variant, scheme, phrase):
    return Message(GM_VOICE_PHRASE, words(seat) + text_field(user, 20) + words(variant, scheme, phrase))


def table_notice(code, text=None, pause_ms=None):
    """A coded notice; text goes out NUL-terminated, pause_ms (code 13) as a word."""
    body = words(code)
    if pause_ms is not None:
        body += words(pause_ms)
    elif text is not None:
        body += M.encode_text(text, 1 << 16) + b"\0"
    return Message(GM_TABLE_NOTICE, body)


def player_option(seat, code, value):
    return M.build_player_option(M.PlayerOption(seat, code, value))


def seat_effect(seat, code):
    return Message(GM_SEAT_EFFECT, words(seat, code))


def extra_time_reply(seat, seconds, requests_left, granted=True):
    return Message(GM_EXTRA_TIME_REPLY, words(seat, seconds, requests_left), 1 if granted else 0)


def props_enable(on):
    return Message(GM_PROPS_ENABLE, words(1 if on else 0))


def prop_state(state, props):
    return Message(GM_PROP_STATE, words(state, len(props), *props))


def hand_codes(old, new):
    if len(old) != len(new):
        raise ValueError("GM_HAND_CODES pairs old and new codes: %d and %d" % (len(old), len(new)))
    return Message(GM_HAND_CODES, words(len(old), *old, *new))


def prop_find_info(tile_value, seat_numbers, own_number, status=1):
    return Message(GM_PROP_FIND_INFO, words(tile_value, *_seats(seat_numbers), own_number), status)


def call_state(seat, flag, declared):
    return Message(GM_CALL_STATE, words(seat, flag, 1 if declared else 0))


def fan_helper(on):
    return Message(GM_FAN_HELPER, words(1 if on else 0))


def prop_effects(per_seat, status=1):
    """per_seat: four lists of at most six prop numbers."""
    body = b""
    for props in _seats(per_seat, 4):
        body += words(*_seats(props or [], 6))
    body += words(*[len(p or []) for p in _seats(per_seat, 4)])
    return Message(GM_PROP_EFFECTS, body, status)


def prop_list(values, tip=""):
    return Message(GM_PROP_LIST, words(*_seats(values), len(values)) + M.encode_text(tip, 1 << 16) + b"\0")


@dataclass
class UseStep:
    kind: int
    count: int
    selections: Tuple[int, ...] = ()

    def encode(self):
        sel = list(self.selections)[:5]
        return struct.pack("<2I5i", self.kind, self.count, *(sel + [-1] * (5 - len(sel))))


def prop_use_reply(prop, value, step_kind, seconds, user, steps=(), prompts=(), status=1):
    body = (words(prop, value & 0xFFFFFFFF, value >> 32 & 0xFFFFFFFF, step_kind, 0, seconds)
            + text_field(user, 40) + words(len(steps)) + b"".join(s.encode() for s in steps))
    if step_kind == 0:
        body += b"".join(M.encode_text(p, 1 << 16) + b"\0" for p in prompts)
    return Message(GM_PROP_USE_REPLY, body, status)


def prop_result(user, icon_seat, effect_seat, prop, suppress=0, result=0, reasons=0, effect_count=1,
                values=(0, 0), status=1):
    return Message(GM_PROP_RESULT, text_field(user, 40) + words(icon_seat, effect_seat, prop, suppress, result,
                                                                 reasons, effect_count, *values), status)


def advert(kind, rest=b""):
    return Message(PM_ADVERT, words(kind) + bytes(rest))


def query_options():
    return Message(PM_QUERY_OPTIONS)


def exchange_offer(minimum, rate):
    return Message(PM_EXCHANGE_OFFER, words(minimum, rate))


def exchange_reply(user, money, balance, status=1):
    return Message(PM_EXCHANGE_REPLY, text_field(user, 20) + words(money, balance), status)


def notice(value, text=None):
    return Message(PM_NOTICE, words(value) + (b"" if text is None else M.encode_text(text, 1 << 16) + b"\0"))


def player_money(user, money):
    return Message(PM_PLAYER_MONEY, text_field(user, 20) + words(money))


def charge_offer(amounts, counts, selector):
    return Message(PM_CHARGE_OFFER, struct.pack("<2I4H", *amounts, *counts, selector))


def charge_reply(user, counts, money, count3, selector, status=0):
    body = text_field(user, 20) + bytes(8) + struct.pack("<2HI", *counts, money) + bytes(4)
    body += struct.pack("<2H", count3, selector)
    return Message(PM_CHARGE_REPLY, body, status)


def sound_object(payload):
    return Message(PM_SOUND_OBJECT, bytes(payload))


# -- client to server: strict parsers ------------------------------------------

@dataclass
class Watchable:
    seat: int
    watchable: int


def parse_watchable(msg):
    _exact(msg, GM_WATCHABLE, 8, "watchable change")
    return Watchable(*struct.unpack("<2I", msg.body))


@dataclass
class HandResultReply:
    seat: int
    advert: int


def parse_hand_result_reply(msg):
    _exact(msg, GM_HAND_RESULT_REPLY, 8, "hand result reply")
    if msg.status != 1:
        raise FramingError("hand result reply status %d, not 1" % msg.status)
    return HandResultReply(*struct.unpack("<2I", msg.body))


@dataclass
class MultipleChoice:
    seat: int
    index: int


def parse_multiple(msg):
    _exact(msg, GM_MULTIPLE, 12, "multiplier choice")
    seat, index, zero = struct.unpack("<3I", msg.body)
    _zero(zero, "multiplier choice word 2", msg)
    return MultipleChoice(seat, index)


def _parse_status0_seat(msg, msg_id, size, what):
    _exact(msg, msg_id, size, what)
    if msg.status != 0:
        raise FramingError("%s status %d, not 0" % (what, msg.status))
    return struct.unpack("<%dI" % (size // 4), msg.body)


def parse_deal_reply(msg):
    """The own seat."""
    return _parse_status0_seat(msg, GM_DEAL_REPLY, 4, "deal reply")[0]


@dataclass
class Pass:
    seat: int
    serial: int


def parse_pass(msg):
    seat, serial, zero = _parse_status0_seat(msg, GM_OPERATION_REPLY, 12, "pass")
    _zero(zero, "pass word 2", msg)
    return Pass(seat, serial)


@dataclass
class Flower:
    seat: int
    serial: int
    flower: int


def parse_show_flower(msg):
    _exact(msg, GM_SHOW_FLOWER, 12, "shown flower")
    return Flower(*struct.unpack("<3I", msg.body))


@dataclass
class Discard:
    seat: int
    serial: int
    code: int


def parse_discard(msg):
    _exact(msg, GM_DISCARD, 16, "discard")
    seat, serial, code, zero = struct.unpack("<4I", msg.body)
    _zero(zero, "discard word 3", msg)
    return Discard(seat, serial, code)


@dataclass
class Claim:
    id: int
    seat: int
    serial: int
    claimed: int
    codes: Tuple[int, int, int]


def parse_claim(msg):
    if msg.id not in (GM_CHOW, GM_PUNG):
        raise FramingError("not a chow or pung: %s" % msg.describe())
    _exact(msg, msg.id, 24, "claim")
    seat, serial, claimed, a, b, c = struct.unpack("<6I", msg.body)
    return Claim(msg.id, seat, serial, claimed, (a, b, c))


@dataclass
class Kong:
    seat: int
    serial: int
    code: int
    kind: int
    codes: Tuple[int, int, int, int]


def parse_kong(msg):
    _exact(msg, GM_KONG, 32, "kong")
    v = struct.unpack("<8I", msg.body)
    if v[3] not in (KONG_EXPOSED, KONG_CONCEALED, KONG_ADDED, KONG_WINDS, KONG_DRAGONS):
        raise FramingError("kong kind %d is none the client sends: %s" % (v[3], msg.describe()))
    if v[2] != v[4]:
        raise FramingError("kong word 2 (0x%X) is not its first code (0x%X)" % (v[2], v[4]))
    return Kong(v[0], v[1], v[2], v[3], tuple(v[4:8]))


@dataclass
class WinClaim:
    seat: int
    serial: int
    source: int
    code: int
    hand_shape: int           # -1: the client's judge found no win
    meld_count: int
    declared_melds: int
    melds: Tuple[bytes, ...]  # six MELD_INFO records
    tiles: Tuple[Tuple[int, int, int], ...]   # seventeen {code, suit, rank}


def parse_win(msg):
    _exact(msg, GM_WIN, WIN_BODY, "win claim")
    b = msg.body
    seat, serial, source, code = struct.unpack_from("<4I", b, 0)
    shape, melds, declared = struct.unpack_from("<3i", b, 16)
    if shape == -1 and b[20:].strip(b"\0"):
        raise FramingError("a win claim without a win carries an evaluation: %s" % msg.describe(64))
    meld_records = tuple(b[28 + MELD_SIZE * i:28 + MELD_SIZE * (i + 1)] for i in range(6))
    tiles = tuple(struct.unpack_from("<3i", b, 340 + 12 * i) for i in range(17))
    return WinClaim(seat, serial, source, code, shape, melds, declared, meld_records, tiles)


@dataclass
class VoicePhrase:
    seat: int
    user: str
    variant: int
    phrase: int


def parse_voice_phrase(msg):
    _exact(msg, GM_VOICE_PHRASE, 36, "voice phrase")
    seat, = struct.unpack_from("<I", msg.body)
    variant, scheme, phrase = struct.unpack_from("<3I", msg.body, 24)
    _zero(scheme, "voice phrase word 7 (the server fills the scheme)", msg)
    return VoicePhrase(seat, read_strict_text(msg.body, 4, 20, "voice phrase user id"), variant, phrase)


def parse_extra_time_request(msg):
    """The own seat."""
    _exact(msg, GM_EXTRA_TIME_REQUEST, 4, "turn-time request")
    return struct.unpack("<I", msg.body)[0]


def parse_refresh(msg):
    _exact(msg, GM_REFRESH, 12, "refresh request")
    if msg.body != bytes(12):
        raise FramingError("a refresh request is 12 zero bytes: %s" % msg.describe())


@dataclass
class PropHead:
    prop: int
    value: int       # 64 bits
    seat: int
    seat_or_flag: int
    user: str
    text2: str
    step: int


def parse_prop_head(body, what):
    if len(body) < PROP_HEAD:
        raise FramingError("%s head of %d bytes, not %d" % (what, len(body), PROP_HEAD))
    prop, zero, lo, hi, seat, flag = struct.unpack_from("<4I2B", body)
    if zero or body[58:60] != b"\0\0":
        raise FramingError("%s head has bytes other than zero at 4 or 58: %s" % (what, body[:64].hex(" ")))
    return PropHead(prop, lo | hi << 32, seat, flag, read_strict_text(body, 18, 20, what + " user id"),
                    read_strict_text(body, 38, 20, what + " second text"), struct.unpack_from("<I", body, 60)[0])


def parse_prop_action(msg):
    _exact(msg, PM_PROP_ACTION, PROP_HEAD, "prop action")
    head = parse_prop_head(msg.body, "prop action")
    _zero(head.step, "prop action step", msg)
    return head


@dataclass
class PropUse:
    head: PropHead
    steps: List[UseStep]


def parse_prop_use(msg):
    if msg.id != GM_PROP_USE:
        raise FramingError("not a prop use: %s" % msg.describe())
    n, rest = divmod(len(msg.body) - PROP_HEAD, PROP_STEP)
    if len(msg.body) < PROP_HEAD or rest or n > 4:
        raise FramingError("prop use of %d bytes is not 64 + 28 n with n <= 4" % len(msg.body))
    head = parse_prop_head(msg.body, "prop use")
    if head.seat != head.seat_or_flag:
        raise FramingError("prop use seat bytes differ: %d and %d" % (head.seat, head.seat_or_flag))
    steps = []
    for i in range(n):
        kind, count, *sel = struct.unpack_from("<2I5i", msg.body, PROP_HEAD + PROP_STEP * i)
        steps.append(UseStep(kind, count, tuple(sel)))
    return PropUse(head, steps)


@dataclass
class Settings:
    watchable: int = 0
    enable_sound: int = 1
    enable_animate: int = 1
    snapshot_path: str = ""
    theme_sound: int = 1
    language: int = 0
    listen_mode: int = 1
    show_item_tip: int = 1
    show_flash: int = 1


@dataclass
class OptionsReply:
    version: Tuple[int, int, int, int]
    settings: Settings


def parse_query_options_reply(msg):
    _exact(msg, PM_QUERY_OPTIONS_REPLY, 8 + SETTINGS_SIZE, "options reply")
    if msg.status != 1:
        raise FramingError("options reply status %d, not 1" % msg.status)
    size, version = struct.unpack_from("<2I", msg.body)
    if size != SETTINGS_SIZE:
        raise FramingError("options reply names a record of %d bytes, not %d" % (size, SETTINGS_SIZE))
    b = msg.body[8:]
    head = struct.unpack_from("<3I", b)
    tail = struct.unpack_from("<5I", b, 272)
    # The path is a text in its field; what lies behind its NUL is not read.
    path = b[12:272].split(b"\0", 1)[0].decode(M.CODEPAGE)
    return OptionsReply((version >> 24, version >> 16 & 0xFF, version >> 8 & 0xFF, version & 0xFF),
                        Settings(*head, path, *tail))


@dataclass
class Exchange:
    amount: int
    answers_offer: bool


def parse_exchange(msg):
    _exact(msg, PM_EXCHANGE, 4, "exchange request")
    v, = struct.unpack("<I", msg.body)
    return Exchange(v & 0x7FFFFFFF, bool(v >> 31))


def parse_charge(msg):
    _exact(msg, PM_CHARGE, 0, "charge request")


@dataclass
class AutoPlay:
    state: int
    user: str


def parse_auto_play(msg):
    _exact(msg, PM_AUTO_PLAY, 24, "auto-play request")
    state, zero = struct.unpack_from("<2H", msg.body)
    _zero(zero, "auto-play u16 at 2", msg)
    return AutoPlay(state, read_strict_text(msg.body, 4, 20, "auto-play user id"))


M.CLIENT_LAYOUTS.update({
    GM_WATCHABLE: parse_watchable,
    GM_HAND_RESULT_REPLY: parse_hand_result_reply,
    GM_MULTIPLE: parse_multiple,
    GM_DEAL_REPLY: parse_deal_reply,
    GM_OPERATION_REPLY: parse_pass,
    GM_SHOW_FLOWER: parse_show_flower,
    GM_DISCARD: parse_discard,
    GM_CHOW: parse_claim,
    GM_PUNG: parse_claim,
    GM_KONG: parse_kong,
    GM_WIN: parse_win,
    GM_VOICE_PHRASE: parse_voice_phrase,
    GM_EXTRA_TIME_REQUEST: parse_extra_time_request,
    GM_REFRESH: parse_refresh,
    PM_PROP_ACTION: parse_prop_action,
    GM_PROP_USE: parse_prop_use,
    PM_QUERY_OPTIONS_REPLY: parse_query_options_reply,
    PM_EXCHANGE: parse_exchange,
    PM_CHARGE: parse_charge,
    PM_AUTO_PLAY: parse_auto_play,
})


# -- readable accounts for the transcript ---------------------------------------
# A message that goes both ways has one layout, told by its words; a client
# message is told as its strict parser reads it.

def _tile(code):
    return "0x%03X" % code


def _tiles(codes):
    return "[" + " ".join(_tile(c) for c in codes) + "]"


def _w(msg, n):
    return _u32s(msg.body, 0, n)


def _s_discard(msg):
    seat, serial, code, flag = _w(msg, 4)
    return "seat %d, serial %d, tile %s%s" % (seat, serial, _tile(code), ", face down" if flag else "")


def _s_claim(msg):
    seat, serial, claimed, *codes = _w(msg, 6)
    return "seat %d, serial %d, claimed %s, meld %s" % (seat, serial, _tile(claimed), _tiles(codes))


def _s_kong(msg):
    seat, serial, code, kind, *codes = _w(msg, 8)
    return "seat %d, serial %d, tile %s, kind %d, %s" % (seat, serial, _tile(code), kind, _tiles(codes))


def _s_operation(msg):
    seat, serial, flags, secs = _w(msg, 4)
    names = [n for bit, n in ((1, "chow"), (2, "pung"), (4, "kong"), (8, "call"), (16, "win"), (32, "turn"),
                              (64, "flower"), (128, "special"), (256, "win-on-draw")) if flags & bit]
    return "seat %d, serial %d, %s, %d s" % (seat, serial, "|".join(names) or "nothing", secs)


def _s_deal(msg):
    dealer, total, n = _w(msg, 3)
    return "dealer %d, dice %d, %d codes %s" % (dealer, total, n, _tiles(_u32s(msg.body, 12, min(n, (len(msg.body) - 12) // 4))))


def _s_words(msg):
    return "words %s" % _u32s(msg.body, 0, min(len(msg.body) // 4, 12))


def _s_notice(msg):
    code = msg.word(0)
    if code == NOTICE_PAUSE and len(msg.body) >= 8:
        return "code 13, pause %d ms" % msg.word(1)
    return "code %d%s" % (code, ", text %r" % read_text(msg.body, 4, len(msg.body) - 4) if len(msg.body) > 4 else "")


def _s_win_reply(msg):
    winner, source, code, flags = _w(msg, 4)
    return "%s, winner %d from %d, tile %s, flags 0x%X" % ("accepted" if msg.status else "refused", winner, source,
                                                         _tile(code), flags)


def _s_snapshot(msg):
    return "phase %d, hand %d, wall %d, own hand %s" % (msg.word(0), msg.word(1), msg.word(5),
                                                        _tiles([c for c in _u32s(msg.body, 168, 20) if c]))


def _s_hand_result(msg):
    if msg.word(0):
        return "no winner, score changes %s" % _i32s(msg.body, 16, 4)
    return "winner %d from %d, tile %s, score changes %s" % (msg.word(1), msg.word(2), _tile(msg.word(3)),
                                                             _i32s(msg.body, 16, 4))


def _s_voice(msg):
    return "seat %d, user %r, variant %d, scheme %d, phrase %d" % (
        msg.word(0), read_text(msg.body, 4, 20), msg.word(6), msg.word(7), msg.word(8))


M.SUMMARIES.update({
    GM_DISCARD: _s_discard,
    GM_CHOW: _s_claim,
    GM_PUNG: _s_claim,
    GM_KONG: _s_kong,
    GM_SHOW_FLOWER: lambda m: "seat %d, serial %d, flower %s" % (m.word(0), m.word(1), _tile(m.word(2))),
    GM_OPERATION_REPLY: lambda m: "seat %d, serial %d, settled 0x%X" % tuple(_w(m, 3)),
    GM_MULTIPLE: _s_words,
    GM_VOICE_PHRASE: _s_voice,
    GM_OPERATION: _s_operation,
    GM_DEAL: _s_deal,
    GM_DRAW_TILE: lambda m: "seat %d, kind %d, front %d, skip %d, tile %s" % (*_w(m, 4), _tile(m.word(4))),
    GM_DICE: lambda m: "seat %d, %d dice %s" % (m.word(0), m.word(2) & 0xF, _u32s(m.body, 12, (len(m.body) - 12) // 4)),
    GM_TABLE_NOTICE: _s_notice,
    GM_WIN_REPLY: _s_win_reply,
    GM_TABLE_SNAPSHOT: _s_snapshot,
    GM_HAND_RESULT: _s_hand_result,
    GM_READY_REPLY: lambda m: "seat %d, banker %d, hand %d" % (m.word(0), m.word(4), m.word(5)),
    GM_SEATING: lambda m: "order %s, banker %d, claim mask 0x%08X" % (_w(m, 4), m.word(4), m.word(5)),
    GM_ROUND_WIND: lambda m: "wind %d" % m.word(0),
    GM_BUILD_WALL: lambda m: "stacks %s" % _u32s(m.body, 8, (len(m.body) - 8) // 4),
    GM_WILD_TILE: lambda m: "front %d, skip %d, indicator %s, wild %s" % (m.word(0), m.word(1), _tile(m.word(2)),
                                                                       _tile(m.word(4))),
    GM_CALL: _s_words,
    GM_WIN: lambda m: "%s" % (parse_win(m),),
    GM_DEAL_REPLY: lambda m: "seat %d" % parse_deal_reply(m),
    GM_HAND_RESULT_REPLY: lambda m: "%s" % (parse_hand_result_reply(m),),
    GM_WATCHABLE: lambda m: "%s" % (parse_watchable(m),),
    GM_EXTRA_TIME_REQUEST: lambda m: "seat %d" % parse_extra_time_request(m),
    PM_PROP_ACTION: lambda m: "%s" % (parse_prop_action(m),),
    GM_PROP_USE: lambda m: "%s" % (parse_prop_use(m),),
    PM_QUERY_OPTIONS_REPLY: lambda m: "%s" % (parse_query_options_reply(m),),
    PM_EXCHANGE: lambda m: "%s" % (parse_exchange(m),),
    PM_AUTO_PLAY: lambda m: "%s" % (parse_auto_play(m),),
})
