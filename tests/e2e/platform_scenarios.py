"""The end-to-end scenarios of the platform messages: each message the
server sends in the platform layer, as the real program shows and answers
it, and the hostile forms of each (cut short, counts and string areas past
the body, texts without their NUL), which the program logs and drops while
the session goes on.
"""

import os
import socket
import struct
import subprocess

from veko_peer import messages as M
from veko_peer import platform as P
from veko_peer import transforms as T
from veko_peer.wire import Message

from scenarios import FIRST, MAIN_TITLE, SECOND, check, expect_box, keep_alives, leave_cleanly, string

# One line of base/'s bounded reader for each dropped message.
DROPPED = "，丢弃"


def logged_on(run, **start):
    """Started on chair 1 from the command line, logged on, ready."""
    launch = run.launch_block()
    run.start(launch, **start)
    run.logon(launch)
    # The user can close only a window that is up.
    run.wait_log("table window shown")
    return launch


def show(run, msg, text, owner=MAIN_TITLE):
    """Sends msg and waits for the box it shows."""
    n = len(run.boxes())
    run.peer.send(msg)
    return expect_box(run, n, text, owner=owner)


def settle(run):
    """Waits until the program has taken everything sent so far: it handles
    messages in order, so the answer to an address request sent last comes
    after them."""
    run.peer.send(P.query_local_address())
    run.peer.expect(P.PM_LOCAL_ADDRESS_REPLY, timeout=30)


def wait_links(run, n, timeout=20):
    run.wait_for(lambda: len(run.links()) >= n, timeout, "%d recorded links" % n)
    return run.links()


# -- texts and notices ------------------------------------------------------------

def platform_texts(run):
    """Every platform message that only shows a text or a notice, paced one
    by one; the silent ones show nothing."""
    logged_on(run, buttons=(FIRST,))
    show(run, P.server_notice("今晚十点维护，请提前结束游戏。"), "今晚十点维护，请提前结束游戏。")
    show(run, P.server_notice(string_id=29934, seconds=5), string(29934))
    # Players dropped and back are the table's to show: no platform box.
    boxes = len(run.boxes())
    run.peer.send(P.user_dropped("bob"))
    run.peer.send(P.user_returned("bob"))
    settle(run)
    check(len(run.boxes()) == boxes, "boxes for a dropped player: %s" % run.boxes()[boxes:])
    # Auto-play refused: by its state, then by its time.
    show(run, P.auto_play_reply("alice", 1, status=0), string(29940))
    show(run, P.auto_play_reply("alice", 0, status=0), string(29941))
    show(run, P.auto_play_reply("alice", 0, 1, 3, status=0), string(29942, 3))
    # Granted for the own user (case differs): the three states.
    show(run, P.auto_play_reply("ALICE", 1, 1, 3), string(29943, 1, 3))
    show(run, P.auto_play_reply("alice", 2, 2, 3), string(29946, 2, 3))
    show(run, P.auto_play_reply("alice", 0, 2, 3), string(29947, 2, 3))
    # Another user's: notices only.
    for state, text in ((0, "[bob] 解除了托管状态"), (2, "[bob] 因为超时进入了托管状态，现在由服务器暂时代他玩..."),
                        (1, "[bob] 进入了托管状态，现在由服务器暂时代他玩...")):
        run.peer.send(P.auto_play_reply("bob", state))
        run.wait_log(text)
    run.peer.send(M.exit_game_reply("bob", status=1))
    run.wait_log("[bob] 托管退出了游戏")
    show(run, M.exit_game_reply("alice", status=0), string(29944))
    # A score list of 57 bytes is two rows; with status 0 no box.
    rows = [P.ScoreRow("alice", 1, 120), P.ScoreRow("bob", 2, -40)]
    show(run, P.score_list(rows, tail=b"\x01"), string(29945) + "[alice] : 120\n[bob] : -40\n")
    boxes = len(run.boxes())
    for silent in (P.score_list(rows, status=0), P.user_status("alice", (1, 2, 3, 4, 5, 6)),
                   P.user_status("bob"), P.auto_play_right(1), P.quit_allowed(1)):
        run.peer.send(silent)
    settle(run)
    check(len(run.boxes()) == boxes, "silent messages showed boxes: %s" % run.boxes()[boxes:])
    leave_cleanly(run)


def platform_tip(run):
    """PM_TIP opens the tip window with its title; an empty address opens
    nothing."""
    logged_on(run)
    run.peer.send(P.tip("不显示", "", 300, 200))
    run.peer.send(P.tip("每日提示", "about:blank", 420, 300))
    run.wait_for(lambda: any("每日提示" in b.title for b in run.boxes()), 30, "the tip window")
    check(not any("不显示" in b.title for b in run.boxes()), "a tip without address opened: %s" % run.boxes())
    leave_cleanly(run)


# -- questions and the local address -------------------------------------------------

def platform_query(run):
    """Questions answered by a button, with a reply text, and by their
    count-down; a 16-byte question has no reply; the local address."""
    logged_on(run, buttons=(SECOND, FIRST, 0), reply="see you")
    run.peer.send(P.query(1, P.MB_YESNO, 0, False, "再来一局吗？"))
    reply = P.parse_query_reply(run.peer.expect(M.PM_QUERY_REPLY, timeout=30))
    check((reply.cookie, reply.answer, reply.text) == (1, P.IDNO, None), "first reply %s" % reply)
    run.peer.send(P.query(2, P.MB_OKCANCEL, 0, True, "留言给对手："))
    reply = P.parse_query_reply(run.peer.expect(M.PM_QUERY_REPLY, timeout=30))
    check((reply.cookie, reply.answer, reply.text) == (2, P.IDOK, "see you"), "second reply %s" % reply)
    run.peer.send(P.query(3, P.MB_OK, 2, False, "两秒后自动关闭"))
    reply = P.parse_query_reply(run.peer.expect(M.PM_QUERY_REPLY, timeout=30))
    check((reply.cookie, reply.answer, reply.text) == (3, P.IDOK, None), "count-down reply %s" % reply)
    boxes = run.boxes()
    check([b.text for b in boxes] == ["再来一局吗？", "留言给对手：", "两秒后自动关闭"], "boxes %s" % boxes)
    check(boxes[2].done == "left", "the count-down box was pressed: %s" % boxes[2])
    # No text: no box and no reply; the address request behind it is answered.
    run.peer.send(P.query(4, P.MB_OK, 0, False, None))
    run.peer.send(P.query_local_address())
    got = run.peer.expect((M.PM_QUERY_REPLY, P.PM_LOCAL_ADDRESS_REPLY), timeout=30)
    check(got.id == P.PM_LOCAL_ADDRESS_REPLY, "a 16-byte question was answered: %s" % got.describe())
    address = P.parse_local_address_reply(got)
    check(address == run.peer.client_address(), "local address %s:%d, the peer sees %s:%d"
          % (address + run.peer.client_address()))
    check(len(run.boxes()) == 3, "boxes %s" % run.boxes())
    leave_cleanly(run)


# -- the server box ----------------------------------------------------------------

def server_box_links(run):
    """The server box's matrix without its close and quit flags: a link
    without a box, a link behind the expected answer and behind another, a
    text from the language file, inline texts in code pages 936 and 950;
    file and program paths and other schemes are never opened."""
    logged_on(run, buttons=(FIRST, SECOND, FIRST, FIRST, FIRST))
    run.peer.send(P.server_box(source=P.NO_BOX, link_flag=0, link="http://example.test/a?x=1"))
    check(wait_links(run, 1) == ["http://example.test/a?x=1"], "links %s" % run.links())
    check(not run.boxes(), "a box without a text source: %s" % run.boxes())
    show(run, P.server_box(0, P.MB_YESNO, P.IDYES, 0, text="打开活动页面吗？", link="www.example.test/b"),
         "打开活动页面吗？")
    check(wait_links(run, 2)[1] == "http://www.example.test/b", "links %s" % run.links())
    # Answered No where Yes was expected: no link.
    show(run, P.server_box(0, P.MB_YESNO, P.IDYES, 0, text="再打开一次吗？", link="http://example.test/c"),
         "再打开一次吗？")
    show(run, P.server_box(9, P.MB_OK, P.IDOK), "欢迎来到 VEKO 麻将！")
    show(run, P.server_box(0, text="繁體中文的通知".encode("cp950"), codepage=950), "繁體中文的通知")
    show(run, P.server_box(0, text="简体通知", codepage=936), "简体通知")
    unsafe = ["C:\\windows\\system32\\notepad.exe", "file:///etc/passwd", "notepad.exe", "javascript:alert(1)",
              "http://example.test/d e", "\\\\host\\share\\x.exe"]
    for link in unsafe:
        run.peer.send(P.server_box(source=P.NO_BOX, link_flag=0, link=link))
    for link in unsafe:
        run.wait_log("not a web address, not opened: %s" % link)
    settle(run)
    check(run.links() == ["http://example.test/a?x=1", "http://www.example.test/b"], "links %s" % run.links())
    leave_cleanly(run)


def server_box_close(run):
    """The close flag ends the connection after the box; the program learns
    it and ends without another box."""
    logged_on(run)
    show(run, P.server_box(0, text="本桌已解散。", close=1), "本桌已解散。")
    run.peer.expect_close(20)
    code = run.wait_exit(30)
    check(code == 0, "exit code %d" % code)
    check(len(run.boxes()) == 1, "boxes %s" % run.boxes())
    run.wait_log("connection closed (reason 0)")


def server_box_quit(run):
    """The quit flag without a box: the close is forced (reason 6), the
    program ends without a box."""
    logged_on(run)
    run.peer.send(P.server_box(source=P.NO_BOX, quit=1))
    run.peer.expect_close(20)
    code = run.wait_exit(30)
    check(code == 0, "exit code %d" % code)
    check(not run.boxes(), "boxes %s" % run.boxes())
    run.wait_log("connection closed (reason 6)")


# -- process registration ----------------------------------------------------------

def register_process(run):
    """PM_REGISTER_PROCESS writes the program's process id under its file
    name and tells the switch window; the connection's end removes it and
    tells the switch window again."""
    logged_on(run, switch_window=True)
    run.peer.send(P.register_process())
    run.wait_for(lambda: run.switch_messages() == [(1, 0)], 20, "0x1212 with 1")
    check(run.mpid("VEKO.exe") == run.pid, "MPID value %r, process %d" % (run.mpid("VEKO.exe"), run.pid))
    # The server drops the connection: the box of the lost connection.
    run.peer.close()
    expect_box(run, 0, string(29900))
    run.wait_for(lambda: run.switch_messages() == [(1, 0), (0, 0)], 20, "0x1212 with 0")
    check(run.mpid("VEKO.exe") is None, "MPID value %r left" % run.mpid("VEKO.exe"))
    check(run.wait_exit(30) == 0, "exit code")


# -- the user closes the window -----------------------------------------------------

def user_closes(run):
    """While the server forbids leaving (PM_QUIT_ALLOWED 0) the window
    ignores the user's close; once it allows it, the close asks whether to
    leave, and Yes logs off and the program ends."""
    logged_on(run, buttons=(FIRST,))
    run.peer.send(P.quit_allowed(0))
    settle(run)
    run.request_close()
    settle(run)
    keep_alives(run, 1)
    check(not [m for m in run.peer.received if m.id == M.PM_LOGOFF], "logged off while leaving was forbidden")
    run.peer.send(P.quit_allowed(1))
    settle(run)
    run.request_close()
    expect_box(run, 0, string(3), owner=MAIN_TITLE)
    run.peer.expect(M.PM_LOGOFF, timeout=20)
    run.peer.expect_close(20)
    check(run.wait_exit(30) == 0, "exit code")
    check(len(run.boxes()) == 1, "boxes %s" % run.boxes())


def connection_dropped(run):
    """The server drops the connection: after the box of the lost connection
    the table window closes by itself, without the quit question."""
    logged_on(run)
    keep_alives(run, 1)
    run.peer.close()
    expect_box(run, 0, string(29900))
    check(run.wait_exit(30) == 0, "exit code")
    check(len(run.boxes()) == 1, "boxes %s" % run.boxes())


def user_closes_answers_no(run):
    """A close answered No leaves the table as it is: no log-off, the
    keep-alives go on, and the server can still let the user go."""
    logged_on(run, buttons=(SECOND,))
    run.request_close()
    expect_box(run, 0, string(3), owner=MAIN_TITLE)
    keep_alives(run, 2)
    check(not [m for m in run.peer.received if m.id == M.PM_LOGOFF], "logged off after No")
    leave_cleanly(run)


# -- the session's ends ---------------------------------------------------------------

# PM_ERROR by status: (status, body text, box text, close reason).
ERRORS = {
    "1": (1, "服务器要关闭了", string(29920, "服务器要关闭了"), 1),
    "2": (2, "", string(29917), 2),
    "4own": (4, "alice", string(29918), 3),
    "4other": (4, "bob", string(29935, "bob"), 3),
    "8": (8, "请文明游戏", string(29921, "请文明游戏"), 4),
    "3": (3, "", string(29922), 0),
}


def error_notice(run, variant):
    """PM_ERROR closes before its box, ends the program with the close
    reason of its status, and still reaches the game's handler."""
    status, text, box, reason = ERRORS[variant]
    logged_on(run)
    run.peer.send(M.error_notice(text, status))
    expect_box(run, 0, box)
    run.peer.expect_close(20)
    check(run.wait_exit(30) == 0, "exit code")
    check(len(run.boxes()) == 1, "boxes %s" % run.boxes())
    run.wait_log("connection closed (reason %d)" % reason)
    run.wait_log("游戏消息(0xFFFFFFFF")


def logoff_reply(run):
    """PM_LOGOFF_REPLY: closed, box 29919 with the reason, reason 5, and the
    table's switch takes it too (it has a handler: no line of an unhandled
    game message)."""
    logged_on(run)
    run.peer.send(P.logoff_reply("服务器维护"))
    expect_box(run, 0, string(29919, "服务器维护"))
    run.peer.expect_close(20)
    check(run.wait_exit(30) == 0, "exit code")
    run.wait_log("connection closed (reason 5)")
    check("游戏消息(0x80000202" not in run.mahjong_log(), "the log-off reply went unhandled")


def session_close(run):
    """PM_SESSION_CLOSE: box 29934, the window closes without asking and
    logs off."""
    logged_on(run)
    run.peer.send(P.session_close())
    expect_box(run, 0, string(29934))
    run.peer.expect(M.PM_LOGOFF, timeout=20)
    run.peer.expect_close(20)
    check(run.wait_exit(30) == 0, "exit code")
    check(len(run.boxes()) == 1, "boxes %s" % run.boxes())


def refused_to_leave_then_leave(run):
    """A refusal for the own id shows its box and the session goes on; the
    next reply with status 1 lets the program end with exit code 0."""
    logged_on(run)
    show(run, M.exit_game_reply("alice", status=2), string(29944))
    keep_alives(run, 1)
    leave_cleanly(run)


# -- the logon's forms ---------------------------------------------------------------

def logon_transformed(run):
    """The server installs its transform while the client waits for the
    logon reply; the reply and everything after go transformed both ways."""
    launch = run.launch_block()
    run.start(launch)
    peer = run.peer
    peer.accept(timeout=60)
    logon = M.parse_logon(peer.expect(M.PM_LOGON, timeout=30))
    check(logon.user == "alice", "logon %s" % logon)
    send_state, receive_state = 0x5A17, 0x0C0F
    peer.send(T.set_transform(send_state, receive_state, T.LCG_XOR_CODE, T.LCG_XOR_CODE))
    peer.encode_out = T.LcgXorStream(receive_state)
    peer.decode_in = T.LcgXorStream(send_state)
    peer.send(M.build_logon_reply(M.LogonReply(1, run.table(launch))))
    peer.expect(M.PM_CLIENT_READY, timeout=30, strict=True)
    keep_alives(run, 2)
    run.peer.send(P.query(7, P.MB_OK, 1, False, "变换之后"))
    reply = P.parse_query_reply(peer.expect(M.PM_QUERY_REPLY, timeout=30))
    check((reply.cookie, reply.answer) == (7, P.IDOK), "reply %s" % reply)
    leave_cleanly(run)


def logon_compressed(run):
    """A compressed logon reply; a display name in code page 950 arrives
    converted into the local code page, one in 936 as it is."""
    launch = run.launch_block()
    run.start(launch)
    entries = run.table(launch)
    entries[1] = M.LogonEntry("player1", "張三豐".encode("cp950"), 1, 950)
    entries[2] = M.LogonEntry("player2", "李四", 2, 936)
    run.logon(launch, entries=entries, compress=True)
    run.wait_log("player 1: player1, 張三豐")
    run.wait_log("player 2: player2, 李四")
    run.wait_log("player 0: alice, Alice")
    keep_alives(run, 1)
    leave_cleanly(run)


# -- hostile messages ---------------------------------------------------------------

def _u32(*v):
    return struct.pack("<%dI" % len(v), *v)


HOSTILE = [
    # cut short
    Message(P.PM_SERVER_BOX, _u32(0, 0, 1)),
    Message(M.PM_QUERY, _u32(5, 0)),
    Message(M.PM_SERVER_NOTICE, _u32(0, 0)),
    Message(M.PM_USER_STATUS, b"alice\0" + b"\0" * 20),
    Message(P.PM_TIP, b"tip\0" + b"\0" * 100),
    Message(M.PM_AUTO_PLAY_REPLY, b"\x01\x00", 1),
    Message(M.PM_EXIT_GAME_REPLY, b"alice\0", 1),
    Message(M.PM_QUIT_ALLOWED, b"\x00\x00"),
    # string areas and counts past the body
    Message(P.PM_SERVER_BOX, _u32(0, 0, 1, 0, 1, 1, 400) + b"text\0http://example.test/x\0"),
    Message(P.PM_SERVER_BOX, _u32(0, 0, 1, P.NO_BOX, 0, 0, 0x7FFFFFFF)),
    # texts without their NUL
    Message(M.PM_QUERY, _u32(6, 0, 0, 0) + "没有结尾".encode("gbk")),
    Message(M.PM_SERVER_NOTICE, _u32(0, 0, 0) + b"no end"),
    Message(M.PM_USER_DROPPED, b"bob"),
    Message(M.PM_USER_RETURNED, b""),
    Message(P.PM_SERVER_BOX, _u32(0, 0, 1, P.NO_BOX, 0, 0, 4) + b"abcd"),
    Message(M.PM_ERROR, "没有结尾".encode("gbk"), 1),
    Message(M.PM_ERROR, b"bob", 4),
    Message(M.PM_LOGOFF_REPLY, b"bye"),
]


def hostile(run):
    """Each hostile message gets one log line and is dropped; no box, no
    close; the session goes on (a question after them is answered) and
    ends cleanly."""
    logged_on(run)
    for msg in HOSTILE:
        run.peer.send(msg)
    run.peer.send(P.query(9, P.MB_OK, 1, False, "还在吗？"))
    reply = P.parse_query_reply(run.peer.expect(M.PM_QUERY_REPLY, timeout=30))
    check(reply.cookie == 9, "reply %s" % reply)
    drops = [l for l in run.mahjong_log().splitlines() if DROPPED in l]
    check(len(drops) == len(HOSTILE), "%d log lines of dropped messages for %d hostile ones:\n%s"
          % (len(drops), len(HOSTILE), "\n".join(drops)))
    check([b.text for b in run.boxes()] == ["还在吗？"], "boxes %s" % run.boxes())
    check(not run.links(), "links %s" % run.links())
    keep_alives(run, 1)
    leave_cleanly(run)


CASES = {f.__name__: f for f in (platform_texts, platform_tip, platform_query, server_box_links, server_box_close,
                                  server_box_quit, register_process, user_closes, user_closes_answers_no,
                                  connection_dropped, logoff_reply, session_close, refused_to_leave_then_leave,
                                  logon_transformed, logon_compressed, hostile)}
CASES.update({"error_notice_%s" % v: (lambda run, v=v: error_notice(run, v)) for v in ERRORS})
