"""Whole hands at the table, and the table's windows that show what a hand
came to: VEKO.exe, logged on through the platform, takes the server's hands
through the real connection into its game object.

- hand_watched (and _16bpp): a watching client (launch chair 4, seat 0
  watched) takes the peer's scripted hand of game_hand
  (tests/peer/veko_peer/game_hand.py) and ends it with the result window.
- hand_other_wins, hand_drawn_wall_800: the demo table (veko_peer.demo)
  plays one hand with the user's seat in the table's hands; another seat
  wins, or the wall is drawn on an 800 x 600 screen; the result window and
  the score board show.
- hand_snapshot: the client joins a running hand from the table's snapshot
  (as after a reconnect): the table, the scores so far, the hand's end.
- hand_leave: leaving during a hand with the table's quit mode 1, 1: the
  exit dialog, the leave request and the server's reply closing the window.

The demo hands and the snapshot run on an X server of the case's own, so
that the screenshots and the screen's pixels read there show this program
only. Screenshots go to build/win32/screens/e2e/.
"""

import contextlib
import os
import select
import shutil
import subprocess
import time

from platform_scenarios import settle
from scenarios import FIRST, MAIN_TITLE, check, leave_cleanly
from startup_scenarios import OwnPrefix

from veko_peer import demo as D
from veko_peer import demo_rules as R
from veko_peer import game as G
from veko_peer import game_hand as H
from veko_peer import messages as M
from veko_peer import platform as P
from veko_peer.scenario import ScenarioError

# The program's log line once its result window shows a hand's result.
RESULT_SHOWN = "result window shown"
# The frame's line for a game message without a table handler.
UNHANDLED = "没有牌桌的处理"
# base/'s bounded reader's line for a dropped message.
DROPPED = "，丢弃"


def shoot(run, name):
    """A screenshot of the run's display (its screen as the program's
    DISPLAY names it), when ImageMagick is at hand; the path or None."""
    if not shutil.which("import"):
        return None
    out = os.path.join(os.path.dirname(os.path.abspath(run.options.dist)), "screens", "e2e")
    os.makedirs(out, exist_ok=True)
    path = os.path.join(out, name + ".png")
    env = dict(run.env)
    subprocess.run(["import", "-window", "root", path], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    return path if os.path.exists(path) else None


# The windows of the table's set-up, by title.
RESULT, SCORE = "ResultWnd", "ScoreWnd"
# The colour the theme's pictures leave out (cut by the windows' shapes).
KEY = (255, 0, 255)
HAND_SECONDS = 120
# A player's flag: the table plays the seat.
PLAYER_AUTOPLAY = 0x20


class XServer:
    """An Xvfb of a case's own with one screen. Its own output (a fatal
    error, a backtrace) goes to a log file the case keeps; when the server
    ends before the case stops it, `ended()` says how, with the log's end."""

    def __init__(self, log_path, width, height, depth=24):
        self.log_path = log_path
        rd, wr = os.pipe()
        # Each client's connection and leave are logged (-audit 4): when the
        # server goes, the log shows who was on it.
        with open(log_path, "wb") as log:
            self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(wr), "-screen", "0",
                                          "%dx%dx%d" % (width, height, depth), "-nolisten", "tcp", "-audit", "4"],
                                         pass_fds=(wr,), stdin=subprocess.DEVNULL, stdout=log,
                                         stderr=subprocess.STDOUT, start_new_session=True)
        os.close(wr)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            if select.select([rd], [], [], 0.5)[0]:
                chunk = os.read(rd, 16)
                if not chunk:
                    break
                number += chunk
        os.close(rd)
        if not number.strip().isdigit():
            self.stop()
            raise ScenarioError("the case's X server did not start\n" + self.log_tail())
        self.name = ":" + number.decode().strip()

    def log_tail(self, lines=25):
        try:
            with open(self.log_path, "rb") as f:
                text = f.read().decode("utf-8", "replace").splitlines()
        except OSError:
            return "(no log of the X server)"
        return "the X server's log (%s), its end:\n%s" % (self.log_path, "\n".join(text[-lines:]))

    def ended(self):
        """None while the server runs; else how it ended and its log's end."""
        code = self.proc.poll()
        if code is None:
            return None
        how = "killed by signal %d" % -code if code < 0 else "exit code %d" % code
        return "the X server %s ended on its own (%s)\n%s" % (self.name, how, self.log_tail())

    def report(self):
        """What a failed case shows of its server."""
        return self.ended() or "the X server %s was still running\n%s" % (self.name, self.log_tail())

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


@contextlib.contextmanager
def own_screen(run, width, height, depth=24):
    """The case's own X server with one screen of width x height: the
    program started in it sees that screen, and a read of the screen shows
    its windows only (the other cases' windows are on the session's). The
    server's log is kept in the run's working folder; its end is shown when
    the case fails.
    The run's programs go to a copy of the session's prefix with a
    wineserver of its own: Wine keeps one screen layout per prefix, and a
    desktop of this size in the session's would hand it to every other
    case's program there."""
    server = XServer(os.path.join(run.workdir, "xvfb.log"), width, height, depth)
    saved_prefix = run.env.get("VEKO_WINEPREFIX")
    try:
        prefix = OwnPrefix(run)
    except BaseException:
        server.stop()
        raise
    saved = run.env.get("DISPLAY")
    run.env["DISPLAY"] = server.name
    # The copy's servers are registered anew: the session's wineserver may
    # not have saved their registration to its files yet (a fresh prefix).
    prefix.env["DISPLAY"] = server.name
    try:
        prefix.setup(run, os.path.join(run.options.dist, "platform"), register=True)
    except BaseException:
        server.stop()
        prefix.close()
        run.env["DISPLAY"] = saved
        run.env["VEKO_WINEPREFIX"] = saved_prefix
        raise
    # The session's Wine sees its own screen's size: the run's programs get
    # a desktop of this one's size, the whole of the X screen.
    run.desktop = "veko-%s,%dx%d" % (run.name, width, height)
    try:
        yield
    except BaseException:
        run.log("[e2e] " + server.report())
        raise
    finally:
        # The program ends with its screen (it has normally left by now);
        # what is still on it (the desktop's explorer at least) says its X
        # connection broke.
        run.log("[e2e] stopping the case's X server %s" % server.name)
        server.stop()
        prefix.close()
        run.env["DISPLAY"] = saved
        run.env["VEKO_WINEPREFIX"] = saved_prefix
        run.desktop = None


class Screen:
    """The screen's pixels as ImageMagick reads them from the run's display
    (Wine puts a window's screen coordinates on the X server's root)."""

    def __init__(self, run):
        # Eight bits a sample (ImageMagick writes sixteen otherwise).
        out = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=run.env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60).stdout
        # P6 <w> <h> <max> and the RGB bytes.
        fields, pos = [], 0
        while len(fields) < 4:
            while out[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not out[end:end + 1].isspace():
                end += 1
            fields.append(out[pos:end])
            pos = end
        check(fields[0] == b"P6" and fields[3] == b"255", "the screen was not read")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.rgb = out[pos + 1:]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def points(self, rect, step=5):
        left, top, right, bottom = rect
        return [(x, y) for y in range(max(top, 0), min(bottom, self.height), step)
                for x in range(max(left, 0), min(right, self.width), step)]


def shows_window(before, after, rect, what):
    """The window's place on the screen holds its own picture: not the table
    that was there before it, many colours, no key colour."""
    points = after.points(rect)
    check(len(points) > 100, "%s lies off the screen: %s" % (what, rect))
    changed = sum(1 for p in points if before.at(*p) != after.at(*p))
    check(changed * 3 > len(points), "%s: only %d of %d points differ from the table before it"
          % (what, changed, len(points)))
    colours = {after.at(*p) for p in points}
    check(len(colours) > 8, "%s is nearly one colour (%d colours)" % (what, len(colours)))
    keyed = sum(1 for p in points if after.at(*p) == KEY)
    check(keyed == 0, "%s shows the key colour at %d points" % (what, keyed))


def windows(run):
    """The program's top-level windows: title -> (visible, (l, t, r, b), owner),
    through e2e_windows.exe beside the launcher."""
    probe = os.path.join(os.path.dirname(os.path.abspath(run.options.launcher)), "e2e_windows.exe")
    out = subprocess.run(run.windows_command(probe, str(run.pid)), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, env=run.env, timeout=120).stdout
    found = {}
    for line in out.decode(M.CODEPAGE, "replace").splitlines():
        parts = line.split("|")
        if len(parts) == 4:
            found[parts[0]] = (parts[1] == "1", tuple(int(v) for v in parts[2].split(",")), parts[3])
    check(found, "no window of process %s was read" % run.pid)
    return found


def visible_window(run, title, timeout=20):
    """The rectangle of the program's visible window title (waited for)."""
    deadline = time.monotonic() + timeout
    while True:
        found = windows(run).get(title)
        if found and found[0]:
            return found[1]
        if time.monotonic() > deadline:
            raise ScenarioError("the window %s did not show: %s" % (title, found))
        time.sleep(0.5)


def inside(inner, outer):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def clean_log(run):
    """The set-up went through, every game message had its handler and none
    was dropped."""
    log = run.mahjong_log()
    check("【CMainFrame::OnReqBaseInfo】" not in log, "the table's set-up failed:\n%s" % log[-2000:])
    unhandled = [l for l in log.splitlines() if UNHANDLED in l]
    check(not unhandled, "game messages without a table handler:\n%s" % "\n".join(unhandled))
    dropped = [l for l in log.splitlines() if DROPPED in l]
    check(not dropped, "messages dropped:\n%s" % "\n".join(dropped))


def save_shot(run, name):
    path = shoot(run, name)
    if path:
        run.log("[e2e] screenshot %s" % path)


def watched_hand(run, name, screen=0):
    launch = run.launch_block(chair=4)
    if screen:
        display = run.env.get("DISPLAY", "")
        run.env["DISPLAY"] = display.rsplit(".", 1)[0] + ".%d" % screen
    run.start(launch)
    run.logon(launch)
    run.wait_log("table window shown")
    H.play_hand(run.peer, watching=True, accepted=True, report=False)
    run.wait_log(RESULT_SHOWN, timeout=60)
    clean_log(run)
    check(not run.boxes(), "boxes: %s" % run.boxes())
    frame = visible_window(run, MAIN_TITLE)
    check(inside(visible_window(run, RESULT), frame), "the result window lies outside the table")
    # The result window's picture settles (its sound, the fan lines).
    time.sleep(2)
    path = shoot(run, name)
    if path:
        run.log("[e2e] screenshot %s" % path)
    leave_cleanly(run, user=launch.user)


def hand_watched(run):
    """A watcher follows seat 0 through the whole hand: set-up, table record,
    ready replies, seating, wind, wall, dice, the deal, the wild tile, the
    discards, a kong, claims, a flower, a self-drawn win and the result,
    which the result window shows; no box, no dropped or unhandled message;
    the server then lets it leave (exit code 0)."""
    watched_hand(run, "hand_watched_24")


def hand_watched_16bpp(run):
    """The same on the display's 16-bit screen."""
    watched_hand(run, "hand_watched_16", screen=1)


# -- one hand at the demo table ---------------------------------------------------

# Seeds of the demo table's shuffle whose first hand (the user's seat in the
# table's hands) ends as the case needs: seat 2 wins on seat 1's discard;
# the wall is drawn.
SEED_OTHER_WINS = 25
SEED_DRAWN_WALL = 35


class TablePlaysUser(D.DemoTable):
    """The demo table that plays the user's seat from the start, as after
    its first turn ran out: the hand does not wait for the user's clock."""

    def open(self):
        super().open()
        self.set_auto_play(D.AUTO_SERVER)


def demo_hand(run, seed, name):
    """One demo hand; on its end the result window shows, then the score board
    at the table's notice. Answers (the table, its outcome)."""
    # The answerer presses OK on the box that says the table plays the seat.
    run.start(buttons=(FIRST,), timeout_ms=(120 + HAND_SECONDS) * 1000)
    run.logon()
    run.wait_log("table window shown")
    frame = visible_window(run, MAIN_TITLE)
    empty = Screen(run)
    table = TablePlaysUser(D.PeerLink(run.peer), seed=seed, turn_seconds=2, bot_delay=0.0, auto_ready=True,
                           result_seconds=30, reply_timeout=90, log=run.log)
    table.play(1)
    outcome = table.outcomes[0]
    run.wait_log(RESULT_SHOWN, timeout=30)
    clean_log(run)
    check(len(run.boxes()) <= 1, "boxes: %s" % run.boxes())
    result = visible_window(run, RESULT)
    check(inside(result, frame), "the result window %s lies outside the table %s" % (result, frame))
    # Its picture settles (the end sound, the fan lines one by one).
    time.sleep(3)
    with_result = Screen(run)
    save_shot(run, name + "_result")
    shows_window(empty, with_result, result, "the result window at %s" % (result,))
    # The table's notice puts the score board up, over the table.
    run.peer.send(G.table_notice(G.NOTICE_SCORE_BOARD))
    board = visible_window(run, SCORE)
    check(inside(board, frame), "the score board %s lies outside the table %s" % (board, frame))
    time.sleep(1)
    save_shot(run, name + "_score")
    shows_window(empty, Screen(run), board, "the score board at %s" % (board,))
    leave_cleanly(run)
    return table, outcome


def hand_other_wins(run):
    """Another seat wins on a third seat's discard: the result window shows
    the hand's end on the table, the score board its row; the user leaves."""
    with own_screen(run, 1024, 768):
        _, outcome = demo_hand(run, SEED_OTHER_WINS, "hand_other_wins")
    check(outcome.winner not in (-1, D.OWN) and outcome.source != outcome.winner,
          "the hand ended otherwise: %s" % (outcome,))


def hand_drawn_wall_800(run):
    """The wall is drawn, on an 800 x 600 screen: the table takes the whole
    screen and the result window and score board stay on it."""
    with own_screen(run, 800, 600):
        _, outcome = demo_hand(run, SEED_DRAWN_WALL, "hand_drawn_wall_800")
    check(outcome.winner == -1, "the hand ended otherwise: %s" % (outcome,))


# -- joining a running hand ------------------------------------------------------------

def joined_hand(run):
    """The set-up of a table whose third hand runs: no ready flag, the
    snapshot of the playing phase with the scores so far. Answers the
    snapshot."""
    players = [M.Player(u, n, money=1000) for u, n in
               (("alice", "Alice"), ("east1", "东一"), ("south2", "南二"), ("west3", "西三"))]
    run.peer.send(P.auto_play_right(1))
    run.peer.send(M.build_base_info(players, tile_set=D.TILE_SET, deal=D.DEAL))
    run.peer.send(M.build_table_info("演示桌 第3局", flags=0, numbers=(1, 1)))
    c = H.code
    own = [c(0, r, 1) for r in range(9)] + [c(1, r, 1) for r in range(4)]
    rivers = [[c(2, 0, 1), c(3, 0, 1)], [c(2, 1, 1), c(4, 0, 1)], [c(2, 2, 1), c(3, 1, 1)], [c(2, 3, 1)]]
    snap = G.Snapshot(phase=4, counters=(3, 0, 0, 0), wall_size=136, dealer=0, dice=7,
                      wall_stacks=(17, 17, 17, 17), indicator=c(4, 1, 1), wild=R.wild_after(c(4, 1, 1)),
                      hand_counts=(13, 13, 13, 13), own_hand=own, rivers=rivers, last_discard_seat=3,
                      last_discard=c(2, 3, 1), scores=(12, -4, -6, -2),
                      player_flags=(PLAYER_AUTOPLAY, 0, 0, 0), ready_state=(1, 1, 1, 1))
    run.peer.send(G.table_snapshot(snap))
    return snap


def hand_snapshot(run):
    """The client joins a running hand (as after a reconnect): the table is
    laid out from the snapshot, the user takes the seat back from the
    table, the score board holds the scores so far; the next seat draws and
    discards, the wall is drawn, the result window shows and the client
    answers it."""
    with own_screen(run, 1024, 768):
        run.start(buttons=(FIRST,), timeout_ms=240 * 1000)
        run.logon()
        run.wait_log("table window shown")
        frame = visible_window(run, MAIN_TITLE)
        joined_hand(run)
        resume_own_seat(run)
        time.sleep(1)
        joined = Screen(run)
        run.peer.send(G.table_notice(G.NOTICE_SCORE_BOARD))
        board = visible_window(run, SCORE)
        check(inside(board, frame), "the score board %s lies outside the table %s" % (board, frame))
        time.sleep(1)
        save_shot(run, "hand_snapshot_joined")
        # The board's picture reaches the screen over the joined table.
        shows_window(joined, Screen(run), board, "the score board at %s" % (board,))
        run.peer.send(G.draw_tile(1, 1, True, 0, 0))
        run.peer.send(G.discard(1, 1, H.code(2, 5, 2)))
        run.peer.send(G.table_notice(G.NOTICE_HAND_OVER))
        run.peer.send(G.hand_result(G.HandResult(won=False, wait_seconds=30)))
        G.parse_hand_result_reply(run.peer.expect(G.GM_HAND_RESULT_REPLY, timeout=30))
        run.wait_log(RESULT_SHOWN, timeout=30)
        clean_log(run)
        check(len(run.boxes()) == 2, "boxes: %s" % run.boxes())
        check(inside(visible_window(run, RESULT), frame), "the result window lies outside the table")
        time.sleep(2)
        save_shot(run, "hand_snapshot_result")
        leave_cleanly(run)


def resume_own_seat(run):
    """A joining player's seat is in the table's hands: the client asks
    whether to take it back; Yes (the answerer's first button) asks the
    table with PM_AUTO_PLAY state 0, and the table gives it back."""
    request = G.parse_auto_play(run.peer.expect(M.PM_AUTO_PLAY, timeout=30))
    check(request.state == 0, "the client asked for auto-play state %d, not 0" % request.state)
    run.peer.send(P.auto_play_reply("alice", 0))
    # The client says so in a box of its own.
    run.wait_boxes(2)


def hand_leave(run):
    """Leaving during a hand whose quit mode is 1, 1 (the table plays the
    seat on for a leaver), after the user took the joined seat back: the
    close asks nothing but the exit dialog, its
    leave button sends PM_EXIT_GAME with the own id and keeps the window; the
    server's reply closes it (exit code 0); no log-off."""
    run.start(buttons=(FIRST, FIRST, 1))
    run.logon()
    run.wait_log("table window shown")
    joined_hand(run)
    resume_own_seat(run)
    run.peer.send(G.quit_mode(1, 1))
    settle(run)
    run.request_close()
    user = M.parse_exit_game(run.peer.expect(M.PM_EXIT_GAME, timeout=30))
    check(user == "alice", "the leave request names %r" % user)
    boxes = run.boxes()
    check(len(boxes) == 3 and boxes[2].owner == MAIN_TITLE and boxes[2].done == "pressed 1",
          "the exit dialog: %s" % boxes)
    check(run.exit_code is None, "the program ended before the server's reply")
    visible_window(run, MAIN_TITLE)
    check(not [m for m in run.peer.received if m.id == M.PM_LOGOFF], "logged off while leaving the hand")
    run.peer.send(M.exit_game_reply("alice", status=1))
    code = run.wait_exit(30)
    check(code == 0, "the program ended with exit code %d, expected 0" % code)


CASES = {
    "hand_watched": hand_watched,
    "hand_watched_16bpp": hand_watched_16bpp,
    "hand_other_wins": hand_other_wins,
    "hand_drawn_wall_800": hand_drawn_wall_800,
    "hand_snapshot": hand_snapshot,
    "hand_leave": hand_leave,
}
