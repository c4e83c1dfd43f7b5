"""A new user's game: `tools/play` with no arguments, as the README says,
and whole hands played at the table it opens with real clicks.

tools/play runs on a display of the case's own (an Xvfb started here, so
that the pointer, the focus and the screen are the case's alone) and in a
Wine prefix of its own (build/wineprefix-play, made on first use and kept);
both are the Wine environment's own settings (DISPLAY, VEKO_WINEPREFIX).
What the table knows comes from the transcript it writes (VEKO_DEMO_ARGS
"--transcript FILE"): the user's tiles, each operation offered, each hand's
end. What the client shows is read from its windows' own pixels. The user
discards on each own turn, takes a single claim or a win when offered and
passes on the rest, presses 继续 on the result window, and after two whole
hands leaves through the window's close button and the exit dialog.
Screenshots of each stage go to VEKO_E2E_SCREENS (default
build/e2e-screens/play under the source tree).
"""

import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from veko_peer import demo as D
from veko_peer import demo_rules as R
from veko_peer import game as G
from veko_peer.scenario import ScenarioError

from scenarios import check
import demo_scenarios
from hand_scenarios import XServer
from input_scenarios import theme_section

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
HANDS = 2
SEED = 43                  # the table's shuffles: the same hands each run
BOT_DELAY = 0.3            # seconds the other seats think
START_SECONDS = 420        # tools/play's check of the build, a first prefix and the program's start
HAND_SECONDS = 150         # the longest a hand may take
TABLE_SIZE = (1024, 768)   # the table window on the case's 1280 x 1024 display

# The table's buttons by index, their rectangles in the theme's "rcMainButton<i>".
BTN_PASS, BTN_WIN, BTN_CLOSE = 1, 2, 6
HAND_SLOTS, STAND_W, STAND_H, DRAWN_GAP = 14, 44, 68, 5


class Screen:
    """The program's windows on the display: found by their titles and
    sizes, read from their own pixels, clicked with the X server's pointer."""

    def __init__(self, env, log):
        self.env = env
        self.log = log

    def _x(self, *args):
        out = subprocess.run(["xdotool"] + [str(a) for a in args], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=self.env, timeout=30)
        return out.stdout.decode("utf-8", "replace")

    def windows(self):
        """(id, title, x, y, width, height) of every visible window."""
        found = []
        for wid in self._x("search", "--onlyvisible", "--name", ".").split():
            geo = dict(re.findall(r"(\w+)=(\d+)", self._x("getwindowgeometry", "--shell", wid)))
            if "WIDTH" in geo:
                found.append((wid, self._x("getwindowname", wid).strip(), int(geo["X"]), int(geo["Y"]),
                              int(geo["WIDTH"]), int(geo["HEIGHT"])))
        return found

    def window(self, title=None, size=None):
        for w in self.windows():
            if (title is None or w[1] == title) and (size is None or tuple(w[4:6]) == size):
                return w
        return None

    def wait_window(self, what, timeout, title=None, size=None):
        deadline = time.monotonic() + timeout
        while True:
            w = self.window(title, size)
            if w:
                return w
            if time.monotonic() > deadline:
                raise ScenarioError("no window %s within %.0f s; on the display: %s" % (what, timeout, self.windows()))
            time.sleep(0.3)

    def pixels(self, w):
        """The window's own picture: (width, height, RGB bytes)."""
        out = subprocess.run(["import", "-window", w[0], "-depth", "8", "ppm:-"], stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env, timeout=60).stdout
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", out)
        if not m:
            return 0, 0, b""
        return int(m.group(1)), int(m.group(2)), out[m.end():]

    @staticmethod
    def tile_face(r, g, b):
        """A tile's blank face: light, not the green cloth or the dark frame."""
        return r > 150 and g > 120

    @staticmethod
    def live_button(r, g, b):
        """A button's gold face (a button that cannot be pressed is grey)."""
        return r > 150 and r - b > 50

    def shown(self, w, points, looks=None):
        """Whether every point of the window looks as `looks` says (a tile's
        face unless told otherwise)."""
        looks = looks or self.tile_face
        width, height, data = self.pixels(w)
        for x, y in points:
            if not (0 <= x < width and 0 <= y < height):
                return False
            i = 3 * (y * width + x)
            if not looks(data[i], data[i + 1], data[i + 2]):
                return False
        return True

    def wait_shown(self, w, points, what, timeout, looks=None):
        deadline = time.monotonic() + timeout
        while not self.shown(w, points, looks):
            if time.monotonic() > deadline:
                raise ScenarioError("%s did not show at %s" % (what, points))
            time.sleep(0.2)

    def click(self, w, x, y):
        """A press of the left button at a point of the window, which takes
        the focus first as a window manager gives it to the window clicked
        (the case's display has none)."""
        self.log("[play] click (%d, %d) in %s" % (x, y, w[1]))
        self._x("windowfocus", "--sync", w[0])
        # The pointer comes in from the side, as a hand moves it.
        self._x("mousemove", "--sync", w[2] + x - 6, w[3] + y)
        self._x("mousemove", "--sync", w[2] + x, w[3] + y)
        self._x("click", 1)

    def shot(self, w, path):
        subprocess.run(["import", "-window", w[0] if w else "root", path], stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env, timeout=60)
        self.log("[play] screenshot %s" % path)


class Transcript:
    """The demo table's records as it writes them."""

    def __init__(self, path):
        self.path = path
        self.records = []
        self._offset = 0

    def poll(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self._offset)
                data = f.read()
        except FileNotFoundError:
            return []
        end = data.rfind(b"\n") + 1
        self._offset += end
        new = [json.loads(l) for l in data[:end].decode("utf-8").splitlines() if l.strip()]
        self.records += new
        return new

    def find(self, match, since=0):
        self.poll()
        return next((r for r in self.records[since:] if match(r)), None)


class NewUser:
    """The user at the table tools/play opened."""

    def __init__(self, run, screen, transcript, play, screens):
        self.run = run
        self.screen = screen
        self.transcript = transcript
        self.play = play
        self.screens = screens
        self.layout = theme_section(run.options.dist, "lMainWnd")
        self.result_layout = theme_section(run.options.dist, "lResultWnd")
        self.table = None
        self.shots = {}      # stage -> its latest screenshot
        self.taken = 0
        self.claims = []

    def shot(self, stage, window=None):
        os.makedirs(self.screens, exist_ok=True)
        self.taken += 1
        path = os.path.join(self.screens, "%02d_%s.png" % (self.taken, stage))
        self.screen.shot(window, path)
        self.shots[stage] = path

    def alive(self):
        if self.play.poll() is not None:
            raise ScenarioError("tools/play ended (exit code %s) during the game" % self.play.returncode)

    def next_record(self, at, timeout):
        """The transcript's record at index `at`, waited for."""
        deadline = time.monotonic() + timeout
        while len(self.transcript.records) <= at:
            self.alive()
            if time.monotonic() > deadline:
                raise ScenarioError("the table wrote nothing for %.0f s after %s"
                                    % (timeout, self.transcript.records[-1:]))
            time.sleep(0.1)
            self.transcript.poll()
        return self.transcript.records[at]

    def wait_record(self, match, since, timeout, what):
        deadline = time.monotonic() + timeout
        while True:
            r = self.transcript.find(match, since)
            if r:
                return r
            self.alive()
            if time.monotonic() > deadline:
                raise ScenarioError("waited %.0f s for %s; the table's last steps: %s"
                                    % (timeout, what, self.transcript.records[-5:]))
            time.sleep(0.1)

    # -- where things are

    def button(self, index):
        l, t, r, b = self.layout["rcMainButton%d" % index]
        return (l + r) // 2, (t + b) // 2

    def button_face(self, index):
        l, t, r, b = self.layout["rcMainButton%d" % index]
        return [(l + 6, (t + b) // 2), ((l + r) // 2, t + 4)]

    def hand_slot(self, index, count, apart, face=False):
        """The middle of own tile index (left to right) of count (or a
        point of its blank face below the picture): the hand lies against
        the right end, a tile standing apart a little further right still."""
        x0, y0 = self.layout["ptHandFirstTile3"]
        left = x0 + (HAND_SLOTS - count + index) * STAND_W + (DRAWN_GAP if apart and index == count - 1 else 0)
        return (left + 5, y0 + STAND_H - 8) if face else (left + STAND_W // 2, y0 + STAND_H // 2)

    def panel(self, index, count, face=False):
        """The middle of the first tile of meld-choice panel index of count
        (or a point of its blank face)."""
        x, y = self.layout["ptShowGroup%d" % (count * (count - 1) // 2 + index)]
        fx, fy = self.layout["ptShowGroupFirstTile0"]
        return (x + fx + 8, y + fy + 28) if face else (x + fx + 13, y + fy + 17)

    # -- the user's moves

    def answer_own_turn(self, offer, at):
        """Discards the tile the table's own seats would (never a wild one,
        which the client does not let go), or presses the win button when a
        win is offered; the table must take a tile of that kind. Points and
        clicks again while the client has not taken the turn yet (it reads
        the operation after the draw's move)."""
        if offer["flags"] & G.OP_WIN:
            return self.press_win(offer, at)
        order, apart = hand_order(offer, self.transcript.records[at - 2])
        tile = R.choose_discard(offer["tiles"], offer["wild"])
        point = self.hand_slot(order.index(tile), len(order), apart)
        self.screen.wait_shown(self.table, [self.hand_slot(len(order) - 1, len(order), apart, face=True)],
                               "the hand's last tile", 20)
        if "own_turn" not in self.shots:
            self.shot("own_turn", self.table)
        for _ in range(8):
            self.screen.click(self.table, *point)
            if self.wait_answer(offer, at, 2.0):
                break
        else:
            raise ScenarioError("the client took no discard from clicks on 0x%03X at %s" % (tile, point))
        got = self.wait_record(lambda r: r["event"] == "discard" and r["seat"] == D.OWN, at, 10, "the discard")
        check(R.same_kind(got["tile"], tile), "clicked 0x%03X at %s of the hand %s, the client discarded 0x%03X"
              % (tile, point, [hex(c) for c in order], got["tile"]))

    def wait_answer(self, offer, at, timeout):
        return self.transcript_wait(lambda r: r["event"] in ("answer", "silent") and r["serial"] == offer["serial"],
                                    at, timeout)

    def transcript_wait(self, match, since, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            r = self.transcript.find(match, since)
            if r:
                return r
            time.sleep(0.1)
        return None

    def press_win(self, offer, at):
        self.screen.wait_shown(self.table, self.button_face(BTN_WIN), "the win button", 20, Screen.live_button)
        self.shot("win_offered", self.table)
        for _ in range(4):
            self.screen.click(self.table, *self.button(BTN_WIN))
            if self.wait_answer(offer, at, 2.0):
                break
        self.wait_record(lambda r: r["event"] in ("win", "win_refused"), at, 10, "the table's answer to the win")

    def answer_claim(self, offer, at):
        """A claim on another seat's discard: a win is taken, a single meld
        choice is taken by its panel, more choices are passed."""
        self.screen.wait_shown(self.table, self.button_face(BTN_PASS), "the pass button", 20, Screen.live_button)
        if offer["flags"] & G.OP_WIN:
            return self.press_win(offer, at)
        count = len(offer["chows"]) + bool(offer["flags"] & G.OP_PUNG) + bool(offer["flags"] & G.OP_KONG)
        take = False
        if count == 1:
            # The panel comes up with the pass button or a moment after it.
            deadline = time.monotonic() + 3
            while not take and time.monotonic() < deadline:
                take = self.screen.shown(self.table, [self.panel(0, 1, face=True)])
        if "claim_panel" not in self.shots:
            self.shot("claim_panel", self.table)
        target = self.panel(0, 1) if take else self.button(BTN_PASS)
        self.claims.append((offer["flags"], count, take))
        for _ in range(4):
            self.screen.click(self.table, *target)
            if self.wait_answer(offer, at, 2.0):
                break
        else:
            raise ScenarioError("the client answered no clicks on the %s" % ("panel" if take else "pass button"))
        if take:
            self.wait_record(lambda r: r["event"] == "meld" and r["seat"] == D.OWN, at, 10, "the user's meld")

    def press_continue(self, hand):
        """The result window's 继续 starts the next hand."""
        w = self.screen.wait_window("ResultWnd", 30, title="ResultWnd")
        x, y = self.result_layout["ptBtn0"]
        # 继续 can be pressed once its start delay is over, when the window
        # has shown the fan lines of a win.
        self.screen.wait_shown(w, [(x + 20, y + 14)], "the result window's 继续", 30, Screen.live_button)
        self.shot("result_%d" % hand, w)
        self.shot("table_result_%d" % hand, None)
        since = len(self.transcript.records)
        for _ in range(4):
            self.screen.click(w, x + 20, y + 12)
            if self.transcript_wait(lambda r: r["event"] == "ready", since, 2.0):
                break
        ready = self.wait_record(lambda r: r["event"] == "ready", since, 15, "the ready of hand %d" % (hand + 1))
        return ready

    def leave(self):
        """The window's close button, then the exit dialog's 托管退出."""
        since = len(self.transcript.records)
        self.screen.click(self.table, *self.button(BTN_CLOSE))
        w = self.screen.wait_window("the exit dialog", 15, title="退出游戏")
        self.shot("exit_dialog", None)
        # The button's place in the dialog's template (180 x 88 units): 34, 62, 41 x 15.
        self.screen.click(w, (34 + 20) * w[4] // 180, (62 + 7) * w[5] // 88)
        closed = self.wait_record(lambda r: r["event"] == "closed", since, 20, "the table's leave")
        check(closed["left"], "the table closed without the user's leave: %s" % closed)


def hand_order(offer, before):
    """The user's tiles left to right as the client shows them in its turn,
    and whether the last stands apart: wild tiles first, then by code; a
    tile just drawn (the table's record before the offer) last and apart,
    else the last of the order stands apart."""
    tiles = list(offer["tiles"])
    drawn = offer["drawn"] if before["event"] == "draw" and before["seat"] == D.OWN else None
    if drawn in tiles:
        tiles.remove(drawn)
    tiles.sort(key=lambda c: (not R.is_wild(c, offer["wild"]), c))
    return tiles + ([drawn] if drawn in offer["tiles"] else []), True


def own_lines(text):
    """The entries of the log that VEKO.exe's own process wrote (those of
    the process that logged its start), continuation lines with their entry:
    the program folder's log is anyone's who starts a program there."""
    header = re.compile(r"^\[[^\]]* ([0-9A-Fa-f]+):[0-9A-Fa-f]+\]")
    entries, pid = [], None
    for line in text.splitlines():
        m = header.match(line)
        if m:
            pid = m.group(1)
        entries.append((pid, line))
    own = {p for p, l in entries if "【CMahJongApp::InitInstance】VEKO" in l and "started" in l}
    check(own, "the program's start is not in its log")
    return "\n".join(l for p, l in entries if p in own)


def _play_env(display, transcript):
    env = dict(os.environ)
    for key in ("WINEPREFIX", "VEKO_DISPLAY16", "VEKO_XVFB_LOG"):
        env.pop(key, None)
    env["DISPLAY"] = display.name
    env["VEKO_WINEPREFIX"] = os.path.join(ROOT, "build", "wineprefix-play")
    env["VEKO_DEMO_ARGS"] = "--seed %d --bot-delay %s --transcript %s" % (SEED, BOT_DELAY, transcript)
    return env


def _stop(play, env, log):
    if play.poll() is None:
        log("[play] stopping tools/play (pid %d)" % play.pid)
        try:
            os.killpg(play.pid, signal.SIGTERM)
            play.wait(30)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            os.killpg(play.pid, signal.SIGKILL)
            play.wait(30)
    # The prefix's server, if tools/play could not stop it.
    wine_env = dict(env, WINEPREFIX=env["VEKO_WINEPREFIX"])
    subprocess.run(["wineserver", "-k"], env=wine_env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=60)


def play_new_user(run):
    screens = os.environ.get("VEKO_E2E_SCREENS") or os.path.join(ROOT, "build", "e2e-screens", "play")
    work = tempfile.mkdtemp(prefix="veko-play-")
    path = os.path.join(work, "demo.jsonl")
    program_log = os.path.join(run.options.dist, "program", "Mahjong.log")
    log_from = os.path.getsize(program_log) if os.path.exists(program_log) else 0
    display = XServer(os.path.join(work, "xvfb.log"), 1280, 1024)
    env = _play_env(display, path)
    out = open(os.path.join(work, "play.log"), "wb")
    started = time.monotonic()
    play = subprocess.Popen(["bash", os.path.join(ROOT, "tools", "play")], stdin=subprocess.DEVNULL, stdout=out,
                            stderr=subprocess.STDOUT, cwd=ROOT, env=env, start_new_session=True)
    screen = Screen(env, run.log)
    transcript = Transcript(path)
    user = NewUser(run, screen, transcript, play, screens)
    try:
        user.table = screen.wait_window("of the table", START_SECONDS, title=None, size=TABLE_SIZE)
        run.log("[play] the table window after %.0f s: %s" % (time.monotonic() - started, user.table))
        user.wait_record(lambda r: r["event"] == "deal_reply", 0, 120, "the first deal")
        user.shot("start", user.table)
        at, hands = 0, 0
        while hands < HANDS:
            r = user.next_record(at, HAND_SECONDS)
            at += 1
            if r["event"] == "offer":
                if r["hand"] == 2 and "second_hand" not in user.shots:
                    user.shot("second_hand", user.table)
                (user.answer_own_turn if r["own_turn"] else user.answer_claim)(r, at)
            elif r["event"] == "result":
                hands += 1
                user.press_continue(hands)
            elif r["event"] in ("silent", "auto_play"):
                raise ScenarioError("the user's seat went to the table: %s" % r)
        # The third hand: one own discard, then leave.
        while True:
            r = user.next_record(at, HAND_SECONDS)
            at += 1
            if r["event"] == "offer" and r["own_turn"] and not r["flags"] & G.OP_WIN:
                user.answer_own_turn(r, at)
                break
            if r["event"] == "offer":
                (user.answer_own_turn if r["own_turn"] else user.answer_claim)(r, at)
        user.leave()
        try:
            code = play.wait(60)
        except subprocess.TimeoutExpired:
            raise ScenarioError("tools/play did not end after the leave")
        run.log("[play] tools/play ended with %d after %.0f s; claims %s; screenshots %s"
                % (code, time.monotonic() - started, user.claims, user.shots))
        check(code == 0, "tools/play ended with exit code %d" % code)
        outcomes = [r for r in transcript.records if r["event"] == "result"]
        check(len(outcomes) == HANDS, "hands ended: %s" % outcomes)
        check(user.claims, "no claim was offered in %d hands" % HANDS)
        check(not [r for r in transcript.records if r["event"] in ("silent", "auto_play")],
              "the user's seat went to the table")
        with open(program_log, "rb") as f:
            f.seek(log_from)
            demo_scenarios.check_log_text(own_lines(f.read().decode("gbk", "replace")))
    except BaseException:
        run.log("[play] " + display.report())
        user.shot("failure", None)
        raise
    finally:
        _stop(play, env, run.log)
        display.stop()
        out.close()
        with open(os.path.join(work, "play.log"), "rb") as f:
            lines = [l for l in f.read().decode("utf-8", "replace").splitlines() if "ALSA" not in l]
        run.log("[play] tools/play's output (end):\n" + "\n".join(lines[-15:]))
        run.log("[play] the table's last steps:\n" + "\n".join(json.dumps(r) for r in transcript.records[-15:]))
    shutil.rmtree(work, ignore_errors=True)


CASES = {f.__name__: f for f in (play_new_user,)}
