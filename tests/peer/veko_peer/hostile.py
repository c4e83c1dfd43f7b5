"""The hostile server's cases, generated from one table of the layouts of
every message the server sends and the client handles, platform and game.

Each layout names its id, a builder of a sound body for the middle of a
hand, and its fields by role:

    Seat(at)              a seat of the table (u32)
    Tile(at)              a tile code (u32)
    Count(at, cap, ...)   a count of elements the body carries (u32), at most
                          cap; its elements run to the body's end (tail) or
                          sit in fixed slots
    Length(at)            a byte length of an area of the body (u32)
    Text(at, width)       a NUL-terminated text in a fixed-width field
    Tail(at)              a NUL-terminated text from at to the body's end

From the roles every case follows: the body one byte short of its fields,
the empty body, counts and lengths at 0, at the capacity, one above and at
0xFFFFFFFF, seats at the player count, 7, 255 and -1, texts without their
NUL filling the field, tile codes 0, 0xFFFF and of the suits 7 to 15, and
for every id the framing cases (a compressed body that expands short, long
and not at all, a header length of 1 MiB + 1, the connection dropped after
the message and in its middle). The transform cases and the messages out
of order complete the table.

A case says what the client must do with it:

    DROP    the message is logged (one line naming it) and dropped: the
            client's model is as before
    CLAMP   logged and taken, cut to what the body and the capacity allow
    EDGE    a sound message at the edge of its range: taken, a log line
            is not required
    CLOSE   the connection ends: the client closes, says so and ends
    ANY     the message may be taken, dropped or end the session (messages
            whose sound form ends the session or opens a window)
"""

import struct
import zlib
from dataclasses import dataclass, field
from typing import Callable, List, Optional

from . import game as G
from . import messages as M
from . import platform as P
from . import transforms as T
from .wire import Message, COMPRESSED_BIT, REPLY_BIT, encode, header_size

DROP, CLAMP, EDGE, CLOSE, ANY = "drop", "clamp", "edge", "close", "any"

PLAYERS = 4
OWN = 0
BAD_SEATS = (PLAYERS, 7, 255, 0xFFFFFFFF)
BAD_TILES = (0, 0xFFFF) + tuple((suit << 8) | 0x11 for suit in range(7, 16))
TEXT_FILL = b"A"
TAIL_FILL = 64        # bytes of a trailing text sent without its NUL
MIB = 1 << 20


def code(suit, rank, copy):
    return (suit << 8) | (rank << 4) | copy


# -- the hand the cases land in ----------------------------------------------

@dataclass
class Hand:
    """The middle of a four-player hand: the own seat 0 holds its 13 dealt
    tiles, seat 1 (the banker) has discarded OPEN_DISCARD, the wall is
    running. Tiles the cases name come from the wall's unseen part."""
    users: List[str] = field(default_factory=lambda: ["alice", "player1", "player2", "player3"])
    own: List[int] = field(default_factory=lambda: [code(0, r, 1) for r in range(9)] +
                           [code(1, r, 1) for r in range(4)])
    banker: int = 1
    wild: int = 0x32F
    open_discard: int = code(2, 8, 4)

    def tile(self, i=0):
        """An unseen tile of the wall, i-th of them."""
        return code(2, i % 9, 3)

    def tiles(self, n):
        return [self.tile(i) for i in range(n)]


# -- field roles -----------------------------------------------------------------

@dataclass
class Seat:
    at: int
    sound: tuple = ()      # values of the hostile set that mean something here (-1: the whole table)


@dataclass
class Tile:
    at: int
    sound: tuple = ()      # values of the hostile set that mean something here (0: a hidden or no tile)
    taken: bool = False    # a bad code is logged and skipped, the message taken (a record of what was)


@dataclass
class Count:
    at: int
    cap: int
    items_at: int = None   # where the counted elements start
    elem: int = 4          # bytes of one element
    tail: bool = True      # elements run to the body's end (else fixed slots)
    tiles: bool = True     # elements are tile codes (else zero words)


@dataclass
class Length:
    at: int


@dataclass
class Text:
    at: int
    width: int


@dataclass
class Tail:
    at: int


@dataclass
class Layout:
    id: int
    build: Callable[[Hand], Message]
    fields: list = field(default_factory=list)
    fixed: Optional[int] = None     # bytes of its fixed fields (default: the sound body's length)
    may_box: bool = False           # its sound form shows a box or window
    may_end: bool = False           # its sound form (or any form) may end the session
    fresh: bool = False             # its taken forms change the hand: each in a process of its own
    model_safe: bool = True         # its dropped forms leave the model exactly as it was
    ignored: bool = False           # the client reads no field of it

    @property
    def name(self):
        return M.id_name(self.id)


def _set32(body, at, value):
    b = bytearray(body)
    struct.pack_into("<I", b, at, value & 0xFFFFFFFF)
    return bytes(b)


def _u32(body, at):
    return struct.unpack_from("<I", body, at)[0]


# -- the table ----------------------------------------------------------------------

w = M.words


def _prop_use_reply(h):
    steps = [G.UseStep(1, 1, (0,))]
    return G.prop_use_reply(7, 5, 1, 10, h.users[OWN], steps)


LAYOUTS = [
    # -- platform ------------------------------------------------------------------
    Layout(P.PM_SERVER_BOX, lambda h: P.server_box(0, P.MB_OK, P.IDOK, text="hostile box"),
           [Length(24), Tail(28)], fixed=28, may_box=True, may_end=True),
    Layout(M.PM_QUERY, lambda h: P.query(77, P.MB_OK, 1, False, "hostile question"), [Tail(16)], fixed=16,
           may_box=True),
    Layout(M.PM_SERVER_NOTICE, lambda h: P.server_notice("hostile notice", seconds=1), [Tail(12)], fixed=12,
           may_box=True),
    Layout(M.PM_USER_DROPPED, lambda h: P.user_dropped(h.users[2]), [Tail(0)], fixed=1, may_box=True),
    Layout(M.PM_USER_RETURNED, lambda h: P.user_returned(h.users[2]), [Tail(0)], fixed=1, may_box=True),
    Layout(M.PM_USER_STATUS, lambda h: P.user_status(h.users[2], (1, 2, 3, 4, 5, 6)), [Text(0, 20)]),
    Layout(P.PM_TIP, lambda h: P.tip("hostile tip", "about:blank", 300, 200), [Text(0, 128), Text(128, 512)],
           may_box=True),
    Layout(M.PM_AUTO_PLAY_REPLY, lambda h: P.auto_play_reply(h.users[2], 1), [Text(4, 20)], may_box=True),
    Layout(P.PM_AUTO_PLAY_RIGHT, lambda h: P.auto_play_right(1), []),
    Layout(M.PM_EXIT_GAME_REPLY, lambda h: M.exit_game_reply(h.users[3], status=1), [Text(0, 20)],
           may_box=True, may_end=True),
    Layout(M.PM_QUIT_ALLOWED, lambda h: P.quit_allowed(1), []),
    Layout(P.PM_SCORE_LIST, lambda h: P.score_list([P.ScoreRow(u, 1, 10) for u in h.users], status=0),
           [Text(0, 20)], fixed=0),
    Layout(P.PM_REGISTER_PROCESS, lambda h: P.register_process(), []),
    Layout(P.PM_QUERY_LOCAL_ADDRESS, lambda h: P.query_local_address(), []),
    Layout(M.PM_LOGOFF_REPLY, lambda h: P.logoff_reply("hostile"), [Tail(0)], fixed=1, may_box=True,
           may_end=True),
    Layout(M.PM_SESSION_CLOSE, lambda h: P.session_close(), [], may_box=True, may_end=True),
    Layout(M.PM_ERROR, lambda h: M.error_notice("hostile", 1), [Tail(0)], fixed=1, may_box=True,
           may_end=True),
    # -- game: the set-up, again in the middle of the hand --------------------------
    Layout(M.GM_BASE_INFO, lambda h: M.build_base_info([M.Player(u, u) for u in h.users], tile_set=0x7F,
                                                       deal=(2, 3, 3)),
           [Count(8, 4, items_at=36, elem=56, tiles=False), Length(32), Text(36, 20), Text(56, 20)], fixed=36),
    Layout(M.GM_TABLE_INFO, lambda h: M.build_table_info("hostile", flags=0x40), [Text(64, 64)]),
    Layout(G.GM_READY_REPLY, lambda h: G.ready_reply(2, watchable=1, banker=h.banker), [Seat(0), Seat(16)],
           fresh=True),
    Layout(G.GM_FAN_DATA, lambda h: G.fan_data(1, 0, b""), [], fixed=8, may_end=True, model_safe=False),
    Layout(M.GM_SEATING, lambda h: G.seating([0, 1, 2, 3], h.banker, 0xFFFFFFFF),
           [Seat(0), Seat(16)], fresh=True),
    Layout(M.GM_ROUND_WIND, lambda h: G.round_wind(0), [Seat(0)], fresh=True),
    Layout(G.GM_WATCHABLE_REPLY, lambda h: G.watchable_reply(2, 1, h.tiles(13)),
           # (a playing client reads no code of it: only a watcher shows the watched hand)
           [Seat(0), Count(8, 20, items_at=12)], fixed=12),
    Layout(G.GM_HAND_RESULT, lambda h: G.hand_result(G.HandResult(won=True, winner=2, source=2, win_tile=h.tile(0),
                                                                  hands=[h.own, [], [], []])),
           [Seat(4), Seat(8), Tile(12, sound=(0,), taken=True)]
           + [Count(48 + 4 * s, 20, items_at=64 + 80 * s, tail=False) for s in range(4)]
           + [Tile(64, sound=(0,), taken=True)],
           fresh=True, may_box=True),
    Layout(G.GM_QUIT_MODE, lambda h: G.quit_mode(0, 0), []),
    Layout(G.GM_MULTIPLE, lambda h: G.multiple_offer(3, 1, 1, 5), [], may_box=True),
    Layout(G.GM_MULTIPLE_REPLY, lambda h: G.multiple_reply([0, 1, 0, 0], 1), []),
    Layout(G.GM_AWARD, lambda h: G.award(2, kind=2), [Seat(0, sound=(0xFFFFFFFF,))], may_box=True),
    Layout(G.GM_BUILD_WALL, lambda h: G.build_wall([18, 18, 18, 18]),
           [Count(8 + 4 * s, 18, tail=False, tiles=False) for s in range(4)], fresh=True),
    Layout(G.GM_DICE, lambda h: G.dice(2, [3, 4]), [Seat(0), Count(8, 4, items_at=12, tiles=False)], fixed=12),
    Layout(G.GM_DEAL, lambda h: G.deal(h.banker, 7, h.own),
           [Seat(0), Count(8, 20, items_at=12), Tile(12, taken=True)], fixed=12, fresh=True),
    Layout(G.GM_WILD_TILE, lambda h: G.wild_tile(True, 0, code(3, 1, 1), h.wild),
           [Tile(8), Tile(16, sound=(0, 0xFFFF))],
           fresh=True),
    # -- game: the play -------------------------------------------------------------
    Layout(M.GM_OPERATION, lambda h: G.operation(2, 900, G.OP_CHOW, 5), [Seat(0)]),
    Layout(G.GM_OPERATION_REPLY, lambda h: G.operation_settled(900, 1), []),
    Layout(G.GM_SHOW_FLOWER, lambda h: G.show_flower(2, 901, code(5, 0, 2)), [Seat(0), Tile(8)]),
    Layout(M.GM_DISCARD, lambda h: G.discard(2, 902, h.tile(0)), [Seat(0), Tile(8)]),
    Layout(G.GM_DRAW_TILE, lambda h: G.draw_tile(2, 1, True, 0, 0), [Seat(0), Tile(16, sound=(0,))]),
    Layout(G.GM_CALL, lambda h: G.call(2, h.tile(1), 0, 0, 1), [Seat(0), Tile(8, sound=(0,))]),
    Layout(G.GM_CHOW, lambda h: G.chow(2, 903, h.open_discard, [h.open_discard, code(2, 6, 3), code(2, 7, 3)]),
           [Seat(0), Tile(8), Tile(12), Tile(16), Tile(20)]),
    Layout(G.GM_PUNG, lambda h: G.pung(3, 904, h.open_discard, [h.open_discard, code(2, 8, 3), code(2, 8, 2)]),
           [Seat(0), Tile(8), Tile(12), Tile(16), Tile(20)]),
    # (a concealed kong: code 0 keeps a face hidden)
    Layout(G.GM_KONG, lambda h: G.kong(3, 905, code(4, 2, 1), 1, [code(4, 2, c) for c in range(1, 5)]),
           [Seat(0)] + [Tile(at, sound=(0,)) for at in (8, 16, 20, 24, 28)]),
    Layout(G.GM_WIN_REPLY, lambda h: G.win_reply(2, 2, h.tile(2), accepted=False, hand=h.tiles(14)),
           [Seat(0), Seat(4), Tile(8), Count(16, 20, items_at=24), Tile(24, sound=(0,), taken=True)], fixed=24),
    Layout(G.GM_TABLE_SNAPSHOT, lambda h: G.table_snapshot(G.Snapshot(
        phase=4, wall_size=144, dealer=h.banker, wall_stacks=(18, 18, 18, 18), indicator=code(3, 1, 1),
        wild=h.wild, hand_counts=(13, 13, 13, 13), own_hand=h.own, rivers=[[], [h.open_discard], [], []],
        last_discard_seat=1, last_discard=h.open_discard, last_kong_seat=2, last_kong=code(4, 2, 1))),
        # (code 0: no last discard, no indicator, an empty slot of the hand)
        [Seat(28), Tile(32, sound=(0,), taken=True), Seat(36), Seat(52), Tile(76, sound=(0,), taken=True),
         Tile(80, sound=(0, 0xFFFF), taken=True), Tile(168, sound=(0,), taken=True)]
        + [Count(152 + 4 * s, 20, items_at=168, tail=False) for s in range(1)]
        + [Count(248 + 4 * s, 4, items_at=264, elem=52, tail=False, tiles=False) for s in range(4)]
        + [Count(1096 + 4 * s, 48, items_at=1112 + 192 * s, tail=False) for s in range(4)]
        + [Count(1880 + 4 * s, 8, items_at=1896 + 32 * s, tail=False) for s in range(4)], fresh=True),
    Layout(G.GM_VOICE_PHRASE, lambda h: G.voice_phrase(2, h.users[2], 0, 0, 1), [Seat(0), Text(4, 20)]),
    Layout(G.GM_TABLE_NOTICE, lambda h: G.table_notice(G.NOTICE_CHAT, "hostile chat"), [Tail(4)], fixed=4),
    Layout(M.GM_PLAYER_OPTION, lambda h: G.player_option(2, 3, 1), [Seat(0)]),
    Layout(G.GM_SEAT_EFFECT, lambda h: G.seat_effect(2, 6), [Seat(0)]),
    Layout(G.GM_EXTRA_TIME_REPLY, lambda h: G.extra_time_reply(2, 10, 1), [Seat(0)]),
    Layout(G.GM_PROPS_ENABLE, lambda h: G.props_enable(True), []),
    Layout(G.GM_PROP_STATE, lambda h: G.prop_state(1, [1, 2]), [Count(4, 64, items_at=8, tiles=False)], fixed=8),
    Layout(G.GM_HAND_CODES, lambda h: G.hand_codes(h.own[:2], h.own[:2]),
           [Count(0, 20, items_at=4, elem=8), Tile(4), Tile(12)], fixed=4),
    Layout(G.GM_PROP_FIND_INFO, lambda h: G.prop_find_info(3, [1, 2, 3, 4], 1), []),
    Layout(G.GM_CALL_STATE, lambda h: G.call_state(2, 0, True), [Seat(0)]),
    Layout(G.GM_FAN_HELPER, lambda h: G.fan_helper(False), []),
    Layout(G.GM_PROP_EFFECTS, lambda h: G.prop_effects([[1], [], [2, 3], []]),
           [Count(96 + 4 * s, 6, items_at=24 * s, tail=False, tiles=False) for s in range(4)]),
    Layout(G.GM_PROP_LIST, lambda h: G.prop_list([1, 2], "hostile tip"),
           [Count(16, 4, items_at=0, tail=False, tiles=False), Tail(20)], fixed=20),
    Layout(G.GM_PROP_USE_REPLY, _prop_use_reply,
           [Text(24, 40), Count(64, 4, items_at=68, elem=28, tiles=False)], fixed=68, may_box=True),
    # (its seats are the props object's to judge: a bad user's seat shows nothing, a bad target
    # still records the use)
    Layout(G.GM_PROP_RESULT, lambda h: G.prop_result(h.users[2], 2, 3, 7),
           [Text(0, 40), Seat(40, sound=BAD_SEATS), Seat(44, sound=BAD_SEATS)]),
    # -- the platform range the game reads --------------------------------------------
    Layout(G.PM_ADVERT, lambda h: G.advert(1, w(0, 0)), [], fixed=4),
    Layout(G.PM_QUERY_OPTIONS, lambda h: G.query_options(), []),
    Layout(G.PM_EXCHANGE_OFFER, lambda h: G.exchange_offer(0, 0), []),
    Layout(G.PM_EXCHANGE_REPLY, lambda h: G.exchange_reply(h.users[2], 10, 20), [Text(0, 20)]),
    Layout(G.PM_NOTICE, lambda h: G.notice(0, "hostile"), [Tail(4)], fixed=4),
    Layout(G.PM_PLAYER_MONEY, lambda h: G.player_money(h.users[2], 99), [Text(0, 20)]),
    Layout(G.PM_CHARGE_OFFER, lambda h: G.charge_offer((0, 0), (0, 0, 0), 0), []),
    # (status 0: done, a chat line; a failure shows its box)
    Layout(G.PM_CHARGE_REPLY, lambda h: G.charge_reply(h.users[2], (0, 0), 0, 0, 0, status=0), [Text(0, 20)],
           may_box=True),
    Layout(G.PM_SOUND_OBJECT, lambda h: G.sound_object(b""), [], fixed=0),
    # -- ids the client takes and reads nothing of -----------------------------------------
    Layout(G.GM_B030, lambda h: Message(G.GM_B030, w(1, 2)), [], ignored=True),
    Layout(G.GM_B031_REPLY, lambda h: Message(G.GM_B031_REPLY, w(1, 2), 1), [], ignored=True),
    Layout(G.GM_B088_REPLY, lambda h: Message(G.GM_B088_REPLY, w(1, 2), 1), [], ignored=True),
    Layout(G.GM_REFRESH_REPLY, lambda h: Message(G.GM_REFRESH_REPLY, w(1, 2), 1), [], ignored=True),
]


# -- cases ------------------------------------------------------------------------------

@dataclass
class Case:
    name: str
    layout: Optional[Layout]
    expect: str
    make: Callable[[Hand], object]   # a Message, raw bytes, or a list of them
    stage: str = "mid"               # mid: in the hand; before_deal, in_deal: at that point of the set-up
    drop_after: bool = False         # the peer closes the connection after sending
    fresh: bool = False              # runs in a client process of its own
    model_safe: bool = False         # the peer's model of the hand holds after it

    @property
    def id(self):
        return self.layout.id if self.layout else None


def _reshape_count(body, f, value, n_items, h):
    """The body with the count at value and n_items elements in place."""
    body = _set32(body, f.at, value)
    if f.items_at is None:
        return body
    if f.tiles:
        items = b"".join(struct.pack("<I", c) for c in h.tiles(n_items * (f.elem // 4)))
    else:
        items = bytes(n_items * f.elem)
    if f.tail:
        return body[:f.items_at] + items
    # Fixed slots: the count alone changes; the slots hold what they held.
    return body


def _field_cases(lay, h):
    """(suffix, expect, body transform) for each field of the layout."""
    out = []
    for f in lay.fields:
        if isinstance(f, Seat):
            for v in BAD_SEATS:
                out.append(("seat@%d=%d" % (f.at, v if v < 0x80000000 else v - (1 << 32)),
                            EDGE if v in f.sound else DROP,
                            lambda b, f=f, v=v: _set32(b, f.at, v)))
        elif isinstance(f, Tile):
            for v in BAD_TILES:
                out.append(("tile@%d=0x%X" % (f.at, v), EDGE if v in f.sound else CLAMP if f.taken else DROP, lambda b, f=f, v=v: _set32(b, f.at, v)))
        elif isinstance(f, Count):
            for label, value, n, expect in (("0", 0, 0, EDGE), ("cap", f.cap, f.cap, EDGE),
                                            ("cap+1", f.cap + 1, f.cap + 1, CLAMP),
                                            ("max", 0xFFFFFFFF, f.cap, CLAMP)):
                out.append(("count@%d=%s" % (f.at, label), expect,
                            lambda b, f=f, value=value, n=n: _reshape_count(b, f, value, n, h)))
        elif isinstance(f, Length):
            def at_length(b, f, which):
                valid = _u32(b, f.at)
                value = {"0": 0, "cap": valid, "cap+1": valid + 1, "max": 0xFFFFFFFF}[which]
                return _set32(b, f.at, value)
            for which, expect in (("0", EDGE), ("cap", EDGE), ("cap+1", CLAMP), ("max", CLAMP)):
                out.append(("length@%d=%s" % (f.at, which), expect, lambda b, f=f, which=which: at_length(b, f, which)))
        elif isinstance(f, Text):
            out.append(("text@%d/%d-no-nul" % (f.at, f.width), EDGE,
                        lambda b, f=f: b[:f.at] + TEXT_FILL * f.width + b[f.at + f.width:]))
        elif isinstance(f, Tail):
            out.append(("tail@%d-no-nul" % f.at, EDGE, lambda b, f=f: b[:f.at] + TEXT_FILL * TAIL_FILL))
    return out


def _compressed(msg, how):
    """The message's wire bytes with a compressed body that expands short
    (fewer bytes than it says), long (more) or not at all."""
    plain = msg.body or b"\0" * 8
    stream = zlib.compress(plain)
    if how == "short":
        body = struct.pack("<I", len(plain) + 16) + stream
    elif how == "long":
        body = struct.pack("<I", max(0, len(plain) - 1)) + stream
    else:
        body = struct.pack("<I", len(plain)) + b"\x13\x37" * 8
    wire_id = msg.id | COMPRESSED_BIT
    head = struct.pack("<II", wire_id, len(body))
    if wire_id & REPLY_BIT:
        head += struct.pack("<I", msg.status)
    return head + body


def _long_header(msg):
    head = struct.pack("<II", msg.id, MIB + 1)
    if msg.id & REPLY_BIT:
        head += struct.pack("<I", msg.status)
    return head


def _half(msg):
    data = msg.encode()
    return data[:max(1, len(data) // 2)] if len(data) > 1 else data[:1]


def layout_cases(lay):
    """Every case of one layout."""
    h = Hand()
    sound = lay.build(h)
    fixed = lay.fixed if lay.fixed is not None else len(sound.body)
    safe = lay.model_safe and not lay.may_end
    end = ANY if lay.may_end else None
    cases = []

    def add(suffix, expect, make, **kw):
        kw.setdefault("fresh", lay.fresh and expect not in (DROP, CLOSE))
        kw.setdefault("model_safe", safe and expect == DROP)
        cases.append(Case("%s:%s" % (lay.name, suffix), lay, end or expect, make, **kw))

    if fixed > 0:
        add("short", DROP if not lay.ignored else EDGE,
            lambda h, lay=lay, fixed=fixed: _with_body(lay.build(h), lay.build(h).body[:fixed - 1]))
    if len(sound.body) > 0:
        add("empty", DROP if fixed > 0 and not lay.ignored else EDGE,
            lambda h, lay=lay: _with_body(lay.build(h), b""))
    for suffix, expect, fn in _field_cases(lay, h):
        add(suffix, expect, lambda h, lay=lay, fn=fn: _with_body(lay.build(h), fn(lay.build(h).body)))
    if lay.id != M.PM_ERROR:   # the error notice is never expanded
        for how in ("short", "long", "garbage"):
            add("compressed-%s" % how, CLOSE, lambda h, lay=lay, how=how: _compressed(lay.build(h), how))
    add("header-1MiB+1", CLOSE, lambda h, lay=lay: _long_header(lay.build(h)))
    add("dropped-after", CLOSE, lambda h, lay=lay: lay.build(h), drop_after=True)
    add("dropped-inside", CLOSE, lambda h, lay=lay: _half(lay.build(h)), drop_after=True)
    return cases


def _with_body(msg, body):
    return Message(msg.id, body, msg.status)


# -- the transforms and the messages out of order ----------------------------------

# mov eax,[0]: reads outside every region it may touch.
FAULT_CODE = bytes.fromhex("A1 00 00 00 00 C3")
# mov esi,[esp+4]; mov byte [esi+0x100000],1: writes a MiB past the buffer.
WRITE_OUTSIDE_CODE = bytes.fromhex("8B 74 24 04 C6 86 00 00 10 00 01 C3")


def _transform(send_code, receive_code):
    return lambda h: T.set_transform(1, 2, send_code, receive_code)


def special_cases():
    cases = []
    for what, block in (("loop", T.ENDLESS_CODE), ("fault", FAULT_CODE), ("write-outside", WRITE_OUTSIDE_CODE),
                        ("interrupt", T.INTERRUPT_CODE)):
        cases.append(Case("PM_SET_TRANSFORM:send-%s" % what, None, CLOSE, _transform(block, T.RETURN_CODE)))
        cases.append(Case("PM_SET_TRANSFORM:receive-%s" % what, None, CLOSE, _transform(T.RETURN_CODE, block)))
    cases.append(Case("PM_SET_TRANSFORM:blocks-past-body", None, CLOSE,
                      lambda h: T.set_transform(1, 2, T.RETURN_CODE, T.RETURN_CODE, cut=1)))
    hand_result = lambda h: G.hand_result(G.HandResult(won=False, hands=[h.own, [], [], []]))
    cases.append(Case("order:hand-result-before-deal", None, ANY, hand_result, stage="before_deal", fresh=True))
    cases.append(Case("order:second-base-info", None, DROP,
                      lambda h: M.build_base_info([M.Player(u, u) for u in h.users], tile_set=0x7F, deal=(2, 3, 3)),
                      model_safe=True))
    cases.append(Case("order:deal-during-deal", None, ANY, lambda h: G.deal(h.banker, 7, h.own), stage="in_deal",
                      fresh=True))
    return cases


# Ids of the platform's range that the game reads (the rest of the range
# stays in the platform layer).
GAME_PLATFORM_IDS = {G.PM_ADVERT, G.PM_QUERY_OPTIONS, G.PM_EXCHANGE_OFFER, G.PM_EXCHANGE_REPLY, G.PM_NOTICE,
                     G.PM_PLAYER_MONEY, G.PM_CHARGE_OFFER, G.PM_CHARGE_REPLY, G.PM_SOUND_OBJECT}


def is_game(msg_id):
    return (msg_id & 0xFFFF) >= 0xB000 or msg_id in GAME_PLATFORM_IDS


def model_cases():
    """The game's dropped cases: sent into a whole hand, they must leave the
    model as the peer keeps it."""
    return [c for c in all_cases() if c.model_safe and c.id is not None and is_game(c.id)]


# Cases that show a fault not mended yet (a case's name, or a message's name
# for all of its cases): kept in the whole table (where they fail), left out
# of the rotating sample of the default run.
OPEN_FAULTS = {}


def is_open_fault(case):
    return case.name in OPEN_FAULTS or case.name.split(":")[0] in OPEN_FAULTS


def all_cases():
    cases = []
    for lay in LAYOUTS:
        cases += layout_cases(lay)
    return cases + special_cases()


def messages_of(case, hand=None):
    """What the peer sends for a case: a list of Messages and raw byte strings."""
    made = case.make(hand or Hand())
    return made if isinstance(made, list) else [made]


def layout_of(msg_id):
    for lay in LAYOUTS:
        if lay.id == msg_id:
            return lay
    return None
