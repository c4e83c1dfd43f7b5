"""The end-to-end scenarios: each takes a Run (e2e.py), plays the peer's
side against the real program and checks what it showed, sent and how it
ended. The box answerer presses the platform box's buttons by control id:
29714 is the first button (OK, Yes), 29715 the second (Cancel, No); 0
leaves a box to its count-down.
"""

import os
import re
import struct
import time

from veko_peer import messages as M
from veko_peer import platform as P
from veko_peer.scenario import ScenarioError

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "..", "res")
FIRST, SECOND = 29714, 29715


def _load_strings():
    """The resource module's strings by number, from the sources."""
    ids, texts = {}, {}
    for area in os.listdir(RES):
        folder = os.path.join(RES, area)
        if not os.path.isdir(folder):
            continue
        for name, path in (("ids", "ids.h"), ("strings", "strings.rc")):
            try:
                with open(os.path.join(folder, path), encoding="utf-8") as f:
                    src = f.read()
            except FileNotFoundError:
                continue
            if name == "ids":
                ids.update({k: int(v) for k, v in re.findall(r"#define\s+(IDS_\w+)\s+(\d+)", src)})
            else:
                for k, v in re.findall(r'^\s*(IDS_\w+)\s+"((?:[^"]|"")*)"', src, re.M):
                    texts[k] = v.replace('""', '"').replace("\\n", "\n")
    return {ids[k]: v for k, v in texts.items() if k in ids}


STRINGS = _load_strings()


def string(number, *args):
    text = STRINGS[number]
    return text % args if args else text


# The table window's title, the owner of the program's boxes.
MAIN_TITLE = string(100)


def check(cond, what):
    if not cond:
        raise ScenarioError(what)


def expect_box(run, index, text, owner=None, timeout=30):
    boxes = run.wait_boxes(index + 1, timeout)
    box = boxes[index]
    check(box.text == text, "box %d says %r, expected %r" % (index, box.text, text))
    if owner is not None:
        check(box.owner == owner, "box %d is owned by %r, expected %r" % (index, box.owner, owner))
    return box


def leave_cleanly(run, user="alice"):
    """The server lets the user leave: the program ends at once with exit
    code 0 and no box."""
    boxes = len(run.boxes())
    run.peer.send(M.exit_game_reply(user, status=1))
    code = run.wait_exit(30)
    check(code == 0, "the program ended with exit code %d, expected 0" % code)
    check(len(run.boxes()) == boxes, "boxes shown while leaving: %s" % run.boxes()[boxes:])


def keep_alives(run, n=2, timeout=10):
    for _ in range(n):
        run.peer.expect(M.PM_KEEP_ALIVE, timeout=timeout)


# -- the first milestone: launch, logon, stay connected ---------------------------

def logon_command_line(run):
    """Chair 1 on the command line: the logon record carries chair 0; a
    question sent before the window exists waits for it: the client says it
    is ready, then puts the question with the window as its owner; then it
    stays connected with keep-alives until the server lets it leave."""
    launch = run.launch_block(chair=0)
    run.start(launch, buttons=(FIRST,))
    logon = run.logon(launch, ready=False)
    check(logon.chair == 0 and logon.user == "alice" and logon.text86 == "AliceRow" and logon.text44 == "x",
          "logon record %s" % logon)
    run.peer.send(P.query(5, P.MB_OK, 0, False, "准备好了吗？"))
    run.peer.expect(M.PM_CLIENT_READY, timeout=30, strict=True)
    reply = P.parse_query_reply(run.peer.expect(M.PM_QUERY_REPLY, timeout=30, strict=True))
    check((reply.cookie, reply.answer, reply.text) == (5, P.IDOK, None), "query reply %s" % reply)
    expect_box(run, 0, "准备好了吗？", owner=MAIN_TITLE)
    keep_alives(run, 3)
    run.wait_log("logged on as alice, chair 0, 4 players")
    # The logon's wait dialog took the shipped skin (it logs when it falls
    # back to the plain form).
    check("skinned wait dialog could not be shown" not in run.mahjong_log(), "the logon's wait dialog was the plain one")
    leave_cleanly(run)


def logon_look_on(run):
    """Chair 5: watches seat 0; the record carries chair 4."""
    launch = run.launch_block(chair=4)
    run.start(launch)
    logon = run.logon(launch)
    check(logon.chair == 4, "logon chair %d" % logon.chair)
    keep_alives(run)
    run.wait_log("chair 4, 4 players, watching")
    leave_cleanly(run)


def logon_chair_above_seven(run):
    """Chair 9 logs on, then ends without a word and without saying it is
    ready."""
    launch = run.launch_block(chair=8)
    run.start(launch)
    logon = run.logon(launch, ready=False)
    check(logon.chair == 8, "logon chair %d" % logon.chair)
    run.wait_exit(30)
    check(not run.boxes(), "boxes: %s" % run.boxes())
    check(not [m for m in run.peer.received if m.id == M.PM_CLIENT_READY], "the client said it was ready")


def logon_mapping(run):
    """The launcher's mapping with chair 3 (counted from 1): the record
    carries chair 2; a quiet start (last value nonzero)."""
    launch = run.launch_block(chair=2, last=1, text466="col", value484=77)
    run.start(launch, mapping=True)
    logon = run.logon(launch)
    check(logon.chair == 2 and logon.user == "alice", "logon record %s" % logon)
    keep_alives(run)
    run.wait_log("logged on as alice, chair 2")
    leave_cleanly(run)


def logon_refused_busy(run):
    """Status 4: string 29915, the program ends."""
    run.start()
    run.logon(ready=False, status=4)
    expect_box(run, 0, string(29915))
    run.wait_exit(30)
    run.peer.expect_close(10)


def logon_refused(run):
    """Status 2: string 29914, the program ends."""
    run.start()
    run.logon(ready=False, status=2)
    expect_box(run, 0, string(29914))
    run.wait_exit(30)
    run.peer.expect_close(10)


def no_launch_block(run):
    """Three arguments are no launch block: string 5, the program ends."""
    run.start(args=["1", "alice", "x"])
    expect_box(run, 0, string(5))
    run.wait_exit(30)


CASES = {f.__name__: f for f in (logon_command_line, logon_look_on, logon_chair_above_seven, logon_mapping,
                                  logon_refused_busy, logon_refused, no_launch_block)}
