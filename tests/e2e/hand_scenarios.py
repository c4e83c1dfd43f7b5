"""Whole hands at the table: VEKO.exe, logged on through the platform, takes
the peer's hand of game_hand (tests/peer/veko_peer/game_hand.py) through the
real connection into its game object and ends it with the result window.

The watching client (launch chair 4, seat 0 watched) sends nothing; the
peer plays seat 0's discards itself. The screenshots of the table at the
hand's end go to build/win32/screens/e2e/.
"""

import os
import shutil
import subprocess
import time

from scenarios import check, leave_cleanly

from veko_peer import game_hand as H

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
    log = run.mahjong_log()
    check("【CMainFrame::OnReqBaseInfo】" not in log, "the table's set-up failed:\n%s" % log[-2000:])
    unhandled = [l for l in log.splitlines() if UNHANDLED in l]
    check(not unhandled, "game messages without a table handler:\n%s" % "\n".join(unhandled))
    dropped = [l for l in log.splitlines() if DROPPED in l]
    check(not dropped, "messages dropped:\n%s" % "\n".join(dropped))
    check(not run.boxes(), "boxes: %s" % run.boxes())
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


CASES = {
    "hand_watched": hand_watched,
    "hand_watched_16bpp": hand_watched_16bpp,
}
