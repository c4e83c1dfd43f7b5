"""The user's own win through VEKO.exe, played with real clicks at the demo
table (the hand of tests/peer/veko_peer/win_hand.py): the user throws two
tiles away by clicking them, pungs seat 1's discard through its panel and
then wins.

- win_self_drawn: the user draws the winning tile; the win button comes up
  in the own turn and is clicked; the table checks the claim (GM_WIN)
  against its own judge and accepts it; the result window shows the user's
  win, then the score board its row.
- win_on_discard: seat 3 throws the winning tile away; the win button and
  the pass button come up; the win button is clicked; the same checks.
- win_refused: the table refuses the user's self-drawn claim: the client
  shows the hand for the reply's time and the win/fail list, the user may
  not win any more and throws the tile away, the hand goes on to a drawn
  wall.

Each runs on an X server of its own, so the pointer, the focus and the
screen's pixels are the case's only.
Screenshots go to build/win32/screens/e2e/.
"""

import os
import struct
import subprocess
import time

from hand_scenarios import RESULT, RESULT_SHOWN, SCORE, Screen, clean_log, inside, own_screen, save_shot, \
    shows_window, visible_window
from input_scenarios import BTN_PASS, BTN_WIN, SCREEN, TableWindow, theme_section, hand_order
from scenarios import FIRST, MAIN_TITLE, check, leave_cleanly

from veko_peer import demo as D
from veko_peer import game as G
from veko_peer import messages as M
from veko_peer import win_hand as W
from veko_peer.scenario import ScenarioError

# The window of a refused win claim's list, by title.
WIN_FAIL = "WinFail"


def grab(run, rect):
    """The RGB bytes of the screen's part rect (left, top, right, bottom)."""
    left, top, right, bottom = rect
    return subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                           "-depth", "8", "rgb:-"], env=run.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=60).stdout


def still(run, rect, quiet=0.25, timeout=15):
    """Waits until the screen's part rect shows one picture for quiet
    seconds; answers its bytes."""
    deadline = time.monotonic() + timeout
    before, since = None, time.monotonic()
    while True:
        now = grab(run, rect)
        if not now or now != before:
            before, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return now
        if time.monotonic() > deadline:
            raise ScenarioError("the screen's part %s did not settle within %.0f s" % (rect, timeout))
        time.sleep(0.1)


def text_items(rgb, width, gap=16):
    """The items of bright text in a dark picture: in each band of pixel
    rows holding bright pixels, the runs of bright columns closer than gap
    pixels to each other (the letters of one item)."""
    height = len(rgb) // (3 * width)

    def bright(x, y):
        i = 3 * (width * y + x)
        return max(rgb[i], rgb[i + 1], rgb[i + 2]) >= 150

    rows = [any(bright(x, y) for x in range(width)) for y in range(height)]
    items, y = 0, 0
    while y < height:
        if not rows[y]:
            y += 1
            continue
        band = y
        while y < height and rows[y]:
            y += 1
        lit = [x for x in range(width) if any(bright(x, yy) for yy in range(band, y))]
        items += sum(1 for a, b in zip([None] + lit, lit) if a is None or b - a > gap)
    return items


class ClickingUser(W.User):
    """The player at the window: each step is a real click on what the
    client shows, once it shows it."""

    def __init__(self, run, window):
        self.run = run
        self.window = window
        self.table = None
        self.offered = []       # the buttons seen up at each win offer

    def discard(self, code, hand, drawn):
        order, apart = hand_order(hand, drawn, self.table.wild)
        x, y = self.window.hand_point(order.index(code), len(order), apart)
        self.window.away()
        # The hand may still be moving into its places (after a claim).
        self.window.wait_until(lambda at: self.window.shows_hand(at, len(order), apart),
                               "a hand of %d tiles" % len(order))
        self.window.shot("turn_%03X" % code)
        self.window.point(x, y)
        self.window.shot("discard_%03X" % code)
        self.window.click(x, y)

    def pung(self):
        self.window.away()
        self.window.click_choice(0, 1, "the pung's panel", shot="win_pung_offered")

    def win(self, on_discard):
        self.window.away()
        face = self.window.button_face(BTN_WIN)
        self.window.wait_shown(*face, what="the win button", timeout=15)
        if on_discard:
            self.window.wait_shown(*self.window.button_face(BTN_PASS), what="the pass button", timeout=15)
        self.window.shot("win_offered")
        self.window.click(*self.window.button_point(BTN_WIN))

    def refused(self):
        """The client shows the refused claim's win/fail list over the table."""
        frame = visible_window(self.run, MAIN_TITLE)
        shown = visible_window(self.run, WIN_FAIL)
        check(inside(shown, frame), "the win/fail list %s lies outside the table %s" % (shown, frame))
        self.window.shot("win_refused")


def play_win(run, ending, name):
    """One laid-out hand the user wins (or whose claim the table refuses);
    answers (the table, its outcome, the table window's rectangle, the
    screen before the hand's end)."""
    screens = os.path.join(os.path.dirname(os.path.abspath(run.options.dist)), "screens", "e2e", name)
    run.start(buttons=(FIRST,), timeout_ms=240 * 1000)
    run.logon()
    run.wait_log("table window shown")
    frame = visible_window(run, MAIN_TITLE)
    empty = Screen(run)
    window = TableWindow(run, screens)
    window.find()
    user = ClickingUser(run, window)
    table = W.WinTable(D.PeerLink(run.peer), user, ending, seed=30, auto_ready=True, result_seconds=30,
                       reply_timeout=90, log=run.log)
    user.table = table
    table.play(1)
    return table, table.outcomes[0], frame, empty, window


def check_fan_lines(run, result, want, name):
    """The result window's fan area comes to show want fan lines: one by
    one after the end sound, one every two seconds; then it stays so."""
    fans = theme_section(run.options.dist, "lResultWnd")["rcFans"]
    area = (result[0] + fans[0], result[1] + fans[1], result[0] + fans[2], result[1] + fans[3])
    width = area[2] - area[0]
    try:
        run.wait_for(lambda: text_items(grab(run, area), width) >= want, 40, "%d fan lines" % want)
        shown = text_items(still(run, area, quiet=2.5, timeout=40), width)
    finally:
        save_shot(run, name + "_result")
    check(shown == want, "the result window shows %d fan lines, the result counts %d fans" % (shown, want))


def result_and_board(run, frame, empty, name, fan_lines=None):
    """The result window over the table (with fan_lines fan lines), then the
    score board at the table's notice: each inside the table, showing a
    picture of its own."""
    run.wait_log(RESULT_SHOWN, timeout=30)
    clean_log(run)
    result = visible_window(run, RESULT)
    check(inside(result, frame), "the result window %s lies outside the table %s" % (result, frame))
    if fan_lines is not None:
        check_fan_lines(run, result, fan_lines, name)
    else:
        still(run, result, quiet=1.0)
        save_shot(run, name + "_result")
    shows_window(empty, Screen(run), result, "the result window at %s" % (result,))
    run.peer.send(G.table_notice(G.NOTICE_SCORE_BOARD))
    board = visible_window(run, SCORE)
    check(inside(board, frame), "the score board %s lies outside the table %s" % (board, frame))
    still(run, board, quiet=1.0)
    save_shot(run, name + "_score")
    shows_window(empty, Screen(run), board, "the score board at %s" % (board,))


def user_wins(run, ending, name):
    with own_screen(run, *SCREEN):
        table, outcome, frame, empty, _ = play_win(run, ending, name)
        check(outcome.winner == D.OWN, "the hand ended otherwise: %s" % (outcome,))
        check(len(table.claims_checked) == 1, "win claims: %s" % (table.claims_checked,))
        check(table.user_discards == [W.FIRST_JUNK, W.SECOND_JUNK], "the user's discards: %s" % table.user_discards)
        fans = [slot for slot, n in enumerate(struct.unpack_from("<128i", outcome.fan_result, 4)) if n > 0]
        result_and_board(run, frame, empty, name, len(fans))
        check(not run.boxes(), "boxes: %s" % run.boxes())
        leave_cleanly(run)


def win_self_drawn(run):
    """The user wins on the own draw with the win button."""
    user_wins(run, W.SELF_DRAWN, "win_self_drawn")


def win_on_discard(run):
    """The user wins on seat 3's discard with the win button."""
    user_wins(run, W.ON_DISCARD, "win_on_discard")


def win_refused(run):
    """The table refuses the user's claim: the hand is shown, then the user
    throws the tile away and the hand goes on to its end."""
    with own_screen(run, *SCREEN):
        table, outcome, frame, empty, _ = play_win(run, W.REFUSED, "win_refused")
        check(outcome.winner == -1, "the hand ended otherwise: %s" % (outcome,))
        # The client's reading pauses while it shows the hand.
        run.log("[e2e] the client read on %.2f s after the refusal" % table.refusal_pause)
        check(table.refusal_pause >= W.REFUSED_SHOW_MS / 1000.0,
              "the client read on %.2f s after the refusal, before its %d ms were over"
              % (table.refusal_pause, W.REFUSED_SHOW_MS))
        check(table.user_discards == [W.FIRST_JUNK, W.SECOND_JUNK, W.WIN_TILE],
              "the user's discards: %s" % table.user_discards)
        result_and_board(run, frame, empty, "win_refused")
        leave_cleanly(run)


CASES = {f.__name__: f for f in (win_self_drawn, win_on_discard, win_refused)}
