"""A whole hand of the real program at the peer's demo table played with
real input: the pointer and its buttons through the X server onto the table
window, as a player plays. The table deals the user a hand that makes a
concealed kong (the kong button, then its panel), a pung and a chow of the
other seats' discards (their panels); the user discards by clicking own
tiles, lets one turn run out (the client asks the table to play the seat),
takes the seat back with the auto-play button, switches auto-play on and
the client plays the rest of the hand by itself. Screenshots of each stage
go to VEKO_E2E_SCREENS (default build/e2e-screens/input under the source
tree); the sounds are read from the QMMusic stand-in's log.
"""

import os
import queue
import re
import subprocess
import threading
import time

from veko_peer import demo as D
from veko_peer import demo_rules as R
from veko_peer import game as G
from veko_peer import messages as M
from veko_peer.scenario import ScenarioError

from scenarios import FIRST, MAIN_TITLE, check
from hand_scenarios import RESULT_SHOWN, Screen, own_screen, visible_window

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
TURN_SECONDS = 8           # the user's clock: long enough to click, short enough to run out
WIDTH, HEIGHT = 1024, 768  # the table window on the case's own 1280 x 1024 screen
SCREEN = (1280, 1024)
# How long a click waits for the window to show what it needs, and how long
# after a click nothing may happen before the player clicks again.
SHOW_TIMEOUT, CLICK_AGAIN = 60, 5.0

W = [R.code(0, r) for r in range(9)]


def tile(suit, rank, copy=1):
    return R.code(suit, rank, copy)


# The user's deal (the banker's 14): 1万 x4 for the kong, 7筒 x2 for the
# pung, 2万 3万 for the chow on 4万, and six honours to discard.
OWN_DEAL = [tile(0, 0, c) for c in (1, 2, 3, 4)] + [tile(0, 1), tile(0, 2), tile(2, 6, 1), tile(2, 6, 2)] + \
    [tile(3, 0), tile(3, 1), tile(3, 2), tile(3, 3), tile(4, 0), tile(4, 1)]
JUNK = [tile(3, 3), tile(3, 2), tile(3, 1), tile(3, 0), tile(4, 0), tile(4, 1)]
PUNG_TILE = tile(2, 6, 3)      # seat 1's first discard
CHOW_TILE = tile(0, 3, 1)      # seat 3's first discard
INDICATOR = tile(1, 8, 1)      # 9条: the wild is 1条, which the deal does not hold


class ClickedTable(D.DemoTable):
    """The demo table with the first hand stacked for the scenario: the
    deal above, seat 1 and seat 3 discarding the claimed tiles in their first
    turns, and the other seats claiming nothing until the user's chow. Each
    operation for the user and each hand result is told to the scenario."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.events = queue.Queue()
        self.scripted = True
        self.first_discards = {1: PUNG_TILE, 3: CHOW_TILE}
        self.user_discards = []     # (code, serial) of the user's discards, as the table took them
        self.drawn = None           # the user's drawn tile while it stands apart, else None

    def send(self, msg):
        if msg.id == G.GM_OPERATION and msg.word(0) == D.OWN:
            self.events.put(("operation", msg.word(1), msg.word(2)))
        elif msg.id == G.GM_HAND_RESULT:
            self.events.put(("result", self.hand_no, 0))
        super().send(msg)

    def deal(self):
        if self.hand_no != 1:
            return super().deal()
        plan = {D.OWN: OWN_DEAL, 1: [PUNG_TILE], 3: [CHOW_TILE]}
        wanted = [c for seat in plan.values() for c in seat] + [INDICATOR]
        for c in wanted:
            if c in self.live:
                self.live.remove(c)
            else:
                self.dead.remove(c)
                self.dead.append(self.live.pop())
        for seat in range(D.SEATS):
            hand = list(plan.get(seat, []))
            want = 14 if seat == self.banker else 13
            while len(hand) < want:
                hand.append(self.live.pop(0))
            self.seats[seat].hand = hand
        self.live.insert(0, INDICATOR)
        return list(self.seats[D.OWN].hand)

    def table_turn(self, seat, drawn):
        if self.scripted and seat != D.OWN and self.bot_delay:
            time.sleep(self.bot_delay)
        planned = self.first_discards.pop(seat, None) if self.scripted else None
        if planned is not None and planned in self.seats[seat].hand:
            serial = self.next_serial()
            self.send(G.operation(seat, serial, G.OP_OWN_TURN, self.turn_seconds))
            self.discard(seat, serial, planned)
            return ("discard", planned)
        if self.scripted and seat != D.OWN:
            serial = self.next_serial()
            self.send(G.operation(seat, serial, G.OP_OWN_TURN, self.turn_seconds))
            c = R.choose_discard(self.seats[seat].hand, self.wild)
            self.discard(seat, serial, c)
            return ("discard", c)
        return super().table_turn(seat, drawn)

    def claims(self, discarder, tile_code):
        if not self.scripted:
            return super().claims(discarder, tile_code)
        if discarder != D.OWN and not self.plays_itself(D.OWN):
            flags = self.user_offer(discarder, tile_code)
            if flags:
                return self.ask_user(discarder, tile_code, flags)
        return None

    def draw(self, seat, front):
        c = super().draw(seat, front)
        if seat == D.OWN:
            self.drawn = c
        return c

    def discard(self, seat, serial, c):
        if seat == D.OWN:
            self.user_discards.append((c, serial))
            self.drawn = None
        super().discard(seat, serial, c)

    def take_discard(self, seat, discarder, tile_code, codes, meld_type):
        super().take_discard(seat, discarder, tile_code, codes, meld_type)
        if seat == D.OWN:
            self.drawn = None

    def concealed_kong(self, seat, serial, codes):
        super().concealed_kong(seat, serial, codes)
        if seat == D.OWN:
            self.drawn = None


# -- the table window on the display ------------------------------------------------------

def theme_section(dist, section="lMainWnd"):
    """The points and rectangles of the shipped theme's table section."""
    path = os.path.join(dist, "program", "default.thm")
    values, current = {}, None
    with open(path, "rb") as f:
        for raw in f.read().decode("gbk", "replace").splitlines():
            line = raw.strip()
            if line.startswith("["):
                current = line.strip("[]")
            elif current == section and "=" in line:
                key, _, value = line.partition("=")
                try:
                    values[key.strip()] = [int(x) for x in value.split(",")]
                except ValueError:
                    pass
    return values


class TableWindow:
    """The program's table window on the run's X display: real pointer moves
    and button presses through the X server, and pictures of what it shows."""

    HAND_SLOTS = 14
    STAND_W, STAND_H = 44, 68       # a standing own tile, 1024 x 768
    DRAWN_GAP = 5
    RIVER_COLUMNS, RIVER_W, RIVER_PITCH = 9, 28, 26     # the own river's rows, 1024 x 768

    def __init__(self, run, screens):
        self.run = run
        self.env = dict(run.env)
        self.screens = screens
        self.layout = theme_section(run.options.dist)
        self.window = None
        self.origin = (0, 0)
        self.shots = []

    def _xdotool(self, *args, check_rc=True):
        out = subprocess.run(["xdotool"] + [str(a) for a in args], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=self.env, timeout=30)
        if check_rc and out.returncode:
            raise ScenarioError("xdotool %s: %s" % (" ".join(map(str, args)), out.stderr.decode()[-300:]))
        return out.stdout.decode()

    def find(self, timeout=60):
        """The table window's place on the screen (the program's desktop
        fills the case's screen: its coordinates are the screen's), and the
        desktop's X window, which takes the pointer and the keyboard."""
        l, t, r, b = visible_window(self.run, MAIN_TITLE, timeout)
        check((r - l, b - t) == (WIDTH, HEIGHT), "the table window is %dx%d, not %dx%d" % (r - l, b - t, WIDTH, HEIGHT))
        self.origin = (l, t)
        for wid in self._xdotool("search", "--onlyvisible", "--name", ".", check_rc=False).split():
            geo = dict(re.findall(r"(\w+)=(\d+)", self._xdotool("getwindowgeometry", "--shell", wid, check_rc=False)))
            if (int(geo.get("WIDTH", 0)), int(geo.get("HEIGHT", 0))) == SCREEN:
                self.window = wid
                return wid
        raise ScenarioError("no desktop window of %dx%d on the case's screen" % SCREEN)

    def point(self, x, y):
        self._xdotool("mousemove", self.origin[0] + x, self.origin[1] + y)
        time.sleep(0.15)

    def focus(self):
        """The desktop takes the keyboard focus as a window manager gives
        it to the window clicked (the case's screen has no manager); a click
        in it makes the table the foreground window."""
        self._xdotool("windowfocus", "--sync", self.window)

    def click(self, x, y, button=1):
        self.focus()
        self.run.log("[input] button %d at (%d, %d) of window %s at %s" % (button, x, y, self.window, self.origin))
        self.point(x, y)
        self._xdotool("click", button)
        time.sleep(0.25)

    def away(self):
        """The pointer off the hand (over the table's middle)."""
        self.point(WIDTH // 2, 330)

    def shot(self, name):
        os.makedirs(self.screens, exist_ok=True)
        path = os.path.join(self.screens, "%02d_%s.png" % (len(self.shots) + 1, name))
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % ((WIDTH, HEIGHT) + self.origin),
                        "+repage", path], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=self.env, timeout=60)
        self.shots.append(path)
        self.run.log("[input] screenshot %s" % path)
        return path

    def picture(self):
        """What the window shows now: its colour (r, g, b) at a point of it."""
        screen = Screen(self.run)
        ox, oy = self.origin
        return lambda x, y: screen.at(ox + x, oy + y)

    def pixel(self, x, y):
        return self.picture()(x, y)

    @staticmethod
    def light(colour):
        """A tile's or a button's face, not the table's green."""
        r, g, _ = colour
        return r > 120 and g > 110

    def wait_until(self, shows, what, timeout=SHOW_TIMEOUT):
        """Waits until the window's picture passes shows(at), as a player
        waits for the table to show a move before answering it."""
        deadline = time.monotonic() + timeout
        while True:
            if shows(self.picture()):
                return
            if time.monotonic() > deadline:
                self.shot("not_shown")
                raise ScenarioError("the window did not show %s within %.0f s" % (what, timeout))
            time.sleep(0.2)

    def wait_shown(self, x, y, what, timeout=SHOW_TIMEOUT):
        """Waits until the point shows a light face (a button's, a tile's)."""
        self.wait_until(lambda at: self.light(at(x, y)), "%s at (%d, %d)" % (what, x, y), timeout)

    def wait_enabled(self, index, what):
        """Waits until a small button shows its enabled face (green, not the
        grey of a disabled one)."""
        x, y = self.button_face(index)
        self.wait_until(lambda at: at(x, y)[1] > at(x, y)[0] + 20, what)

    def _slot_filled(self, at, left, top, width, height):
        """A tile stands at the slot: its face near all four edges (a face's
        picture keeps off its margins)."""
        return all(self.light(at(x, y)) for x in (left + 3, left + width - 4)
                   for y in (top + height * 2 // 5, top + height * 3 // 4))

    def _slot_empty(self, at, left, top, width, height):
        return not any(self.light(at(x, y)) for x in (left + 3, left + width - 4) for y in (top + height // 2,))

    def shows_hand(self, at, count, drawn_apart):
        """The own hand shows count standing tiles at the right end of its
        row, the last one apart when drawn_apart."""
        x0, y0 = self.layout["ptHandFirstTile3"]
        w, h = self.STAND_W, self.STAND_H
        first = self.HAND_SLOTS - count if drawn_apart else self.HAND_SLOTS - 1 - count
        for k in range(first, self.HAND_SLOTS - 1):
            if not self._slot_filled(at, x0 + k * w, y0, w, h):
                return False
        if first > 0 and not self._slot_empty(at, x0 + (first - 1) * w, y0, w, h):
            return False
        last = x0 + (self.HAND_SLOTS - 1) * w
        if drawn_apart:
            return not self.light(at(last + 1, y0 + h // 2)) and self._slot_filled(at, last + self.DRAWN_GAP, y0, w, h)
        return self._slot_empty(at, last + self.DRAWN_GAP, y0, w, h)

    def shows_river(self, at, count):
        """The own river shows count tiles (rows of RIVER_COLUMNS from its
        bottom left)."""
        left, _, _, bottom = self.layout["rcDiscardTile3"]

        def filled(i):
            c, r = i % self.RIVER_COLUMNS, i // self.RIVER_COLUMNS
            x, y = left + c * self.RIVER_W, bottom - (r + 1) * self.RIVER_PITCH
            return self.light(at(x + 4, y + 14)) and self.light(at(x + self.RIVER_W - 5, y + 14))
        return (count == 0 or filled(count - 1)) and not filled(count)

    # -- where things are, as the player sees them

    def hand_point(self, index, count, drawn_apart):
        """The middle of own hand tile index (left to right) of count."""
        x0, y0 = self.layout["ptHandFirstTile3"]
        slot = count - 1 - index if drawn_apart else count - index      # slot 0: the drawn tile's
        k = self.HAND_SLOTS - 1 - slot
        x = x0 + k * self.STAND_W + (self.DRAWN_GAP if slot == 0 else 0)
        return x + self.STAND_W // 2, y0 + self.STAND_H // 2

    def shows_last_tile(self, at):
        """The last played tile stands large beside its discarder's river
        (in one of the four shadow panels)."""
        for seat in range(4):
            l, t, r, b = self.layout["rcDiscardTileShadow%d" % seat]
            # Points of the face near its corners (the tile stands in the panel's middle).
            if all(self.light(at(x, y)) for x in (l + 9, r - 9) for y in (t + 40, b - 14)):
                return True
        return False

    def choice_point(self, index, count):
        """Inside meld-choice panel index of count: its first tile, right of
        the panel's label."""
        x, y = self.layout["ptShowGroup%d" % (count * (count - 1) // 2 + index)]
        return x + 48, y + 42

    def button_point(self, index):
        l, t, r, b = self.layout["rcMainButton%d" % index]
        return (l + r) // 2, (t + b) // 2

    def button_face(self, index):
        """A point of the button's face left of its text."""
        l, t, r, b = self.layout["rcMainButton%d" % index]
        return l + 6, (t + b) // 2

    def click_button(self, index, what):
        self.wait_shown(*self.button_face(index), what)
        self.click(*self.button_point(index))

    def click_choice(self, index, count, what, offered=True, shot=None):
        """Clicks a meld-choice panel (a picture of the offer first); an
        offer on another seat's discard is up once its pass button is."""
        if offered:
            self.wait_shown(*self.button_face(BTN_PASS), "the pass button of %s" % what)
        x, y = self.choice_point(index, count)
        self.wait_shown(x, y - 6, what)
        if shot:
            self.shot(shot)
        self.click(x, y)


BTN_PASS, BTN_WIN, BTN_KONG, BTN_AUTOPLAY = 1, 2, 10, 14


def hand_order(hand, drawn, wild):
    """The own hand left to right as the client shows it, and whether its
    last tile stands apart: wild tiles first, then by code, the drawn tile
    last; a hand of 3k + 2 tiles sets its last tile apart."""
    rest = list(hand)
    last = [drawn] if drawn is not None and drawn in rest else []
    if last:
        rest.remove(drawn)
    rest.sort(key=lambda c: (not R.is_wild(c, wild), c))
    return rest + last, len(hand) % 3 == 2


class Player:
    """The user at the window: waits for the table's operations and answers
    them with the pointer."""

    def __init__(self, run, table, window):
        self.run = run
        self.table = table
        self.win = window
        self.error = None

    def next_event(self, timeout):
        deadline = time.monotonic() + timeout
        while True:
            if self.error:
                raise ScenarioError("the table stopped: %s" % self.error)
            try:
                return self.table.events.get(timeout=min(0.5, max(0.05, deadline - time.monotonic())))
            except queue.Empty:
                if time.monotonic() > deadline:
                    raise ScenarioError("no operation for the user within %.0f s" % timeout)

    def wait_operation(self, timeout=60):
        while True:
            kind, serial, flags = self.next_event(timeout)
            if kind == "operation":
                return serial, flags
            if kind == "result":
                raise ScenarioError("the hand ended before the scenario's step")

    def hand(self):
        s = self.table.seats[D.OWN]
        return hand_order(s.hand, self.table.drawn, self.table.wild)

    def wait_hand(self):
        """Waits until the window shows the hand and the own river the table
        holds (the client lays out the table's moves in turn, a loaded one
        later); answers the hand's order and whether its last tile is apart."""
        order, apart = self.hand()
        river = len(self.table.seats[D.OWN].river)
        self.win.away()
        self.win.wait_until(lambda at: self.win.shows_hand(at, len(order), apart) and self.win.shows_river(at, river),
                            "a hand of %d tiles%s and a river of %d" % (len(order), " (one apart)" if apart else "", river))
        return order, apart

    def discard(self, code):
        """Clicks own tile code once the window shows the hand; the table
        must take that very tile. A click the client took before its turn
        came is made again, as a player clicks again."""
        order, apart = self.hand()
        check(code in order, "0x%03X is not in the hand %s" % (code, [hex(c) for c in order]))
        x, y = self.win.hand_point(order.index(code), len(order), apart)
        before = len(self.table.user_discards)
        deadline = time.monotonic() + SHOW_TIMEOUT
        while len(self.table.user_discards) == before:
            check(time.monotonic() < deadline, "the client discarded nothing for clicks on 0x%03X" % code)
            self.wait_hand()
            self.win.point(x, y)
            self.win.click(x, y)
            clicked = time.monotonic()
            while len(self.table.user_discards) == before and time.monotonic() - clicked < CLICK_AGAIN:
                time.sleep(0.1)
        got = self.table.user_discards[before][0]
        check(got == code, "clicked 0x%03X at (%d, %d), the client discarded 0x%03X" % (code, x, y, got))

    def junk(self):
        order, _ = self.hand()
        for c in JUNK:
            if c in order:
                return c
        if self.table.drawn is not None and not R.is_wild(self.table.drawn, self.table.wild):
            return self.table.drawn
        return [c for c in order if not R.is_wild(c, self.table.wild)][-1]

    def pass_offer(self):
        """An offer the scenario does not take: a right click on the table
        once its pass button is up, until the client passes."""
        passes = lambda: len([m for m in self.run.peer.received if m.id == G.GM_OPERATION_REPLY])
        before = passes()
        deadline = time.monotonic() + SHOW_TIMEOUT
        while passes() == before:
            check(time.monotonic() < deadline, "the client did not pass the offer")
            self.win.wait_shown(*self.win.button_face(BTN_PASS), "the pass button")
            self.win.click(WIDTH // 2, 330, button=3)
            clicked = time.monotonic()
            while passes() == before and time.monotonic() - clicked < CLICK_AGAIN:
                time.sleep(0.1)

    def own_turn_until(self, want_flags, timeout=90):
        """Answers operations (discarding junk, passing offers) until one
        carrying want_flags comes; answers its serial and flags."""
        while True:
            serial, flags = self.wait_operation(timeout)
            if flags & want_flags == want_flags:
                return serial, flags
            if flags & G.OP_OWN_TURN:
                self.discard(self.junk())
            else:
                self.pass_offer()


def _music_log(dist):
    path = os.path.join(dist, "platform", "QMSound", "QMMusic.log")
    try:
        with open(path, "rb") as f:
            return f.read().decode("gbk", "replace")
    except FileNotFoundError:
        return ""


def input_whole_hand(run):
    """One whole hand with real clicks: the concealed kong by the kong
    button and its panel, discards by own tiles, a pung and a chow by their
    panels, a turn run out, the seat taken back by the auto-play button, then
    auto-play on and the client finishing the hand; the sounds of it in the
    QMMusic stand-in's log. On a screen of the case's own: its pointer and
    pictures are the case's alone."""
    with own_screen(run, *SCREEN):
        _whole_hand(run)


def _whole_hand(run):
    screens = os.environ.get("VEKO_E2E_SCREENS") or os.path.join(ROOT, "build", "e2e-screens", "input")
    music_from = len(_music_log(run.options.dist))
    run.start(buttons=(FIRST,), timeout_ms=400 * 1000)
    run.logon()
    # The table waits well past a silent user's clock: the client's own
    # clock, started when a loaded client has laid out the turn, hands the
    # seat over.
    table = ClickedTable(D.PeerLink(run.peer), seed=43, turn_seconds=TURN_SECONDS, bot_delay=0.6,
                         auto_ready=True, result_seconds=3, reply_timeout=90, log=run.log, grace=20)
    window = TableWindow(run, screens)
    player = Player(run, table, window)

    def serve():
        try:
            table.play(1)
        except Exception as e:  # the scenario reports it
            player.error = e
        finally:
            table.events.put(("end", 0, 0))

    server = threading.Thread(target=serve, daemon=True)
    server.start()
    window.find()

    # The first turn: a concealed kong of 1万 is offered; the kong button
    # opens its panel, the panel sends it.
    serial, flags = player.wait_operation()
    check(flags & G.OP_OWN_TURN and flags & G.OP_KONG, "the first turn offers 0x%X, not a kong" % flags)
    window.away()
    # Without a win the kong button stands in the win button's place.
    kong_button = BTN_KONG if flags & G.OP_WIN else BTN_WIN
    window.wait_shown(*window.button_face(kong_button), "the kong button", timeout=15)
    window.shot("deal_kong_offered")
    window.click_button(kong_button, "the kong button")
    kongs = len([m for m in run.peer.received if m.id == G.GM_KONG])
    window.click_choice(0, 1, "the kong's panel", offered=False, shot="kong_panel")
    run.wait_for(lambda: len([m for m in run.peer.received if m.id == G.GM_KONG]) > kongs, 30, "the kong")
    kong = G.parse_kong([m for m in run.peer.received if m.id == G.GM_KONG][-1])
    check(kong.kind == G.KONG_CONCEALED and R.same_kind(kong.code, W[0]), "kong %s" % (kong,))

    # The replacement tile's turn: a discard by click.
    player.wait_operation()
    player.wait_hand()
    window.shot("after_kong")
    player.discard(player.junk())

    # Seat 1 discards 7筒: the pung's panel; seat 3 discards 4万: the chow's.
    for flag, meld, name in ((G.OP_PUNG, R.PUNG, "pung"), (G.OP_CHOW, R.CHOW, "chow")):
        player.own_turn_until(flag)
        window.away()
        window.wait_until(window.shows_last_tile, "the %s's tile beside its discarder's river" % name)
        window.click_choice(0, 1, "the %s's panel" % name, shot="%s_offered" % name)
        serial, flags = player.wait_operation()
        check(flags & G.OP_OWN_TURN, "after the %s the turn is the user's (0x%X)" % (name, flags))
        check([m for m, _ in table.seats[D.OWN].melds].count(meld) == 1, "the table has no %s of the user's" % name)
        player.wait_hand()
        # The claim took the tile: it is no longer shown beside the river.
        window.wait_until(lambda at: not window.shows_last_tile(at), "the %s's tile taken from the table" % name, 10)
        window.shot("after_%s" % name)
        player.discard(player.junk())
    table.scripted = False

    # A turn run out: the client asks the table to play the seat.
    player.own_turn_until(G.OP_OWN_TURN)
    player.wait_hand()
    window.shot("turn_running_out")
    run.wait_for(lambda: table.auto == D.AUTO_SERVER, TURN_SECONDS + 10, "the client's time-out")
    autos = [G.parse_auto_play(m).state for m in run.peer.received if m.id == M.PM_AUTO_PLAY]
    check(autos[-1:] == [D.AUTO_SERVER], "auto-play requests %s" % autos)
    # The client says so in a box (the answerer presses OK).
    run.wait_for(lambda: any("pressed" in b.done for b in run.boxes()), 30, "the box of the time-out, answered")
    window.wait_enabled(BTN_AUTOPLAY, "the auto-play button")
    window.shot("table_plays_the_seat")

    # The auto-play button takes the seat back, then switches auto-play on
    # (each press waits for the table's answer to the one before).
    window.click(*window.button_point(BTN_AUTOPLAY))
    run.wait_for(lambda: table.auto == D.AUTO_OFF, 30, "the seat taken back by the auto-play button")
    player.own_turn_until(G.OP_OWN_TURN)
    player.discard(player.junk())
    window.wait_enabled(BTN_AUTOPLAY, "the auto-play button after the seat came back")
    window.click(*window.button_point(BTN_AUTOPLAY))
    run.wait_for(lambda: table.auto == D.AUTO_ASSIST, 30, "auto-play switched on by its button")
    clicked = len(table.user_discards)
    kind = None
    while kind != "result":
        kind, _, _ = player.next_event(240)
        if kind == "end":
            break
    run.wait_log(RESULT_SHOWN, timeout=60)
    # Its picture settles (the end sound, the fan lines one by one).
    time.sleep(2.5)
    window.shot("hand_result")
    server.join(120)
    check(not player.error, "the table: %s" % player.error)
    check(table.hand_no == 1 and len(table.outcomes) == 1, "hands %s" % table.outcomes)
    check(len(table.user_discards) > clicked, "the client discarded nothing by itself in auto-play")
    autos = [G.parse_auto_play(m).state for m in run.peer.received if m.id == M.PM_AUTO_PLAY]
    check(autos == [D.AUTO_SERVER, D.AUTO_OFF, D.AUTO_ASSIST], "auto-play requests %s" % autos)

    # The discards, the three claims and the running-out clock were heard.
    music = _music_log(run.options.dist)[music_from:]
    played = [os.path.basename(n.replace("\\", "/")) for n in re.findall(r'name "([^"]+)"', music)]
    run.log("[input] sounds: %s" % " ".join(played))
    for sound in ("discard", "kong_", "pung_", "chow_", "clock"):
        check(any(p.startswith(sound) for p in played), "no %s sound in the QMMusic stand-in's log: %s" % (sound, played))

    run.peer.send(M.exit_game_reply("alice", status=1))
    code = run.wait_exit(60)
    check(code == 0, "the program ended with exit code %d, expected 0" % code)


CASES = {f.__name__: f for f in (input_whole_hand,)}
