"""Whole hands of the real program at the peer's demo table, its own seat
played by the table after its first turn runs out (PM_AUTO_PLAY state 2),
and the soak: many hands back to back in one client process with the
process's figures taken every 10 hands.

The soak's length, its output folder and its probe come from the
environment: VEKO_SOAK_HANDS (default 20), VEKO_SOAK_OUT (default
build/soak under the source tree), VEKO_PROCSTAT (the e2e_procstat.exe
that reads the process's figures) and VEKO_SOAK_RUNNER (the Wine runner).
"""

import os
import re
import shutil
import subprocess
import time

from veko_peer import demo as D
from veko_peer import messages as M
from veko_peer import game as G
from veko_peer.scenario import ScenarioError

from scenarios import FIRST, check

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
TURN_SECONDS = 2
SAMPLE_EVERY = 10
IDLE_SECONDS = 10
GROWTH_LIMIT = 0.02        # a count may grow by 2 % after the first 20 hands
IDLE_CPU_LIMIT = 0.005     # of one core, while nothing moves
SETTLE_SECONDS = 30        # the longest the render thread may take to come to rest after the last hand
HAND_SECONDS = 120         # the longest a hand may take, animations on


def _table(run, hands_log, after_hand=None):
    """The demo table on the run's peer, fast: no thinking time, short clocks.
    The table waits long past a turn's clock before it plays a silent seat,
    so that the client's own clock (which starts only after the hand-start
    effect, later still on a loaded machine) is what hands the seat over."""
    return D.DemoTable(D.PeerLink(run.peer), seed=20261219, turn_seconds=TURN_SECONDS, bot_delay=0.0,
                       auto_ready=True, result_seconds=1, reply_timeout=90, log=hands_log, after_hand=after_hand,
                       grace=20)


def _start(run, hands):
    # The answerer presses OK on the information box that says the table
    # plays the seat now (the only box these runs expect).
    run.start(buttons=(FIRST,), timeout_ms=(120 + HAND_SECONDS * hands) * 1000)
    run.logon()


def _leave(run):
    """The server lets the user leave: the program ends with exit code 0."""
    run.peer.send(M.exit_game_reply("alice", status=1))
    code = run.wait_exit(60)
    check(code == 0, "the program ended with exit code %d, expected 0" % code)


def _check_replies(run, table, hands):
    counts = table.client_replies
    for what, msg_id in (("ready", M.GM_READY), ("deal reply", G.GM_DEAL_REPLY),
                         ("hand result reply", G.GM_HAND_RESULT_REPLY)):
        check(counts.get(msg_id, 0) == hands, "%d %s messages from the client in %d hands"
              % (counts.get(msg_id, 0), what, hands))
    check(table.auto == D.AUTO_SERVER, "the table does not play the user's seat (auto-play state %d)" % table.auto)
    # The client hands its seat to the table itself when its clock runs out
    # (the table would take it only after the clock and its grace).
    check(table.client_auto[:1] == [D.AUTO_SERVER], "auto-play states asked for by the client: %s" % table.client_auto)
    check(run.exit_code is None, "the program ended during the hands")


def check_log_text(text):
    """No errors in the program's log, and no pause of its reading that
    only the watchdog ended (a move whose end never came)."""
    errors = [l for l in text.splitlines() if any(w in l.lower() for w in ("error", "failed", "reading paused"))]
    check(not errors, "error lines in the program's log: %s" % errors[:10])


def _check_log(run):
    check_log_text(run.mahjong_log())


def demo_autoplay_hands(run):
    """Two whole hands: the user's first turn runs out and the table plays
    the seat from then on; the client answers every deal, result and ready,
    stays connected and leaves cleanly."""
    hands = 2
    _start(run, hands)
    table = _table(run, run.log)
    table.play(hands)
    _check_replies(run, table, hands)
    check(any(o.winner >= 0 for o in table.outcomes) or len(table.outcomes) == hands, "hands %s" % table.outcomes)
    boxes = [b for b in run.boxes()]
    check(len(boxes) <= 1, "boxes: %s" % boxes)
    _check_log(run)
    _leave(run)


# -- the soak ---------------------------------------------------------------------------

def _linux_pid(marker):
    """The host process of the program whose command line holds marker (not
    the launcher's, which names the program among its arguments)."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                cmd = f.read().decode("utf-8", "replace")
        except OSError:
            continue
        if "VEKO.exe" in cmd.split("\0")[0] and marker in cmd:
            return int(entry)
    return None


def _host_memory(pid):
    """(private KiB, resident KiB) of a host process from /proc."""
    private = resident = None
    try:
        with open("/proc/%d/smaps_rollup" % pid) as f:
            for line in f:
                key, _, rest = line.partition(":")
                if key in ("Private_Clean", "Private_Dirty", "Swap"):
                    private = (private or 0) + int(rest.split()[0])
                elif key == "Rss":
                    resident = int(rest.split()[0])
    except OSError:
        pass
    return private, resident


class Probe:
    """The program's figures: through e2e_procstat under Wine, and its host
    process's resident size."""

    def __init__(self, run):
        self.run = run
        self.procstat = os.environ.get("VEKO_PROCSTAT")
        self.runner = os.environ.get("VEKO_SOAK_RUNNER") or run.options.runner
        self.host_pid = None

    def sample(self):
        if not self.procstat:
            raise ScenarioError("VEKO_PROCSTAT names no e2e_procstat.exe")
        out = subprocess.run([self.runner, self.procstat, str(self.run.pid)], stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.run.env, timeout=120)
        figures, threads = {}, []
        for line in out.stdout.decode("utf-8", "replace").splitlines():
            parts = line.split()
            if parts[:1] == ["thread"] and len(parts) == 5:
                threads.append(tuple(int(x) for x in parts[1:]))
            elif len(parts) == 2 and parts[1].isdigit():
                figures[parts[0]] = int(parts[1])
        if "handles" not in figures:
            raise ScenarioError("e2e_procstat read nothing of process %d: %r" % (self.run.pid, out.stdout[-400:]))
        if self.host_pid is None:
            self.host_pid = _linux_pid(str(self.run.peer.port))
        figures["private_kib"], figures["rss_kib"] = _host_memory(self.host_pid) if self.host_pid else (None, None)
        figures["threads"] = threads
        return figures

    def row(self, hands, figures, render_cpu):
        return {"hands": hands, "private_kib": figures["private_kib"], "rss_kib": figures["rss_kib"],
                "handles": figures.get("system_handles"), "windows": figures.get("windows"),
                "wine_private": figures.get("private"), "wine_handles": figures.get("handles"),
                "gdi": figures.get("gdi"), "user": figures.get("user"), "render_cpu_s": render_cpu,
                "threads": figures["threads"]}


def _render_thread(threads):
    """The render thread: the busiest thread but the first one created (the
    main thread)."""
    if not threads:
        return None
    main = min(threads, key=lambda t: t[1])[0]
    candidates = [(t[2] + t[3], t[0]) for t in threads if t[0] != main]
    return max(candidates)[1] if candidates else None


def _settled(probe, tid):
    """The threads' figures once the render thread used under 10 ms over a
    2-second spell (or SETTLE_SECONDS passed), and the seconds waited."""
    t0 = time.monotonic()
    last = probe.sample()["threads"]
    while time.monotonic() - t0 < SETTLE_SECONDS:
        time.sleep(2)
        now = probe.sample()["threads"]
        if _cpu(now, tid) - _cpu(last, tid) < 10 * 10000:
            return now, time.monotonic() - t0
        last = now
    return last, time.monotonic() - t0


def _cpu(threads, tid):
    for t in threads:
        if t[0] == tid:
            return t[2] + t[3]
    return 0


def _write_report(out, rows, idle):
    os.makedirs(out, exist_ok=True)
    tsv = os.path.join(out, "soak.tsv")
    cols = ("hands", "private_kib", "rss_kib", "handles", "windows", "wine_private", "wine_handles", "gdi", "user",
            "render_cpu_s")
    with open(tsv, "w") as f:
        f.write("\t".join(cols) + "\n")
        for r in rows:
            f.write("\t".join("%s" % r[c] for c in cols) + "\n")
    md = os.path.join(out, "soak.md")
    with open(md, "w") as f:
        f.write("| " + " | ".join(cols) + " |\n|" + "---|" * len(cols) + "\n")
        for r in rows:
            f.write("| " + " | ".join("%s" % r[c] for c in cols) + " |\n")
        if idle is not None:
            f.write("\nrender thread while nothing moves: %.3f %% of one core over %d s\n" % (100 * idle, IDLE_SECONDS))
    png = os.path.join(out, "soak.png")
    if shutil.which("gnuplot") and len(rows) >= 2:
        script = """
set terminal pngcairo size 1000,700 noenhanced
set output '%s'
set datafile separator '\\t'
set key autotitle columnhead outside bottom
set multiplot layout 2,1 title 'VEKO.exe over %d hands against the demo table (every %d hands)'
set xlabel 'hands played'
set ylabel 'KiB'
plot '%s' using 1:2 with linespoints title 'private (KiB, host)', '' using 1:3 with linespoints title 'resident (KiB, host)'
set ylabel 'count'
set y2label 'render CPU (s)'
set y2tics
plot '%s' using 1:4 with linespoints title 'handles (system list)', '' using 1:5 with linespoints title 'windows', \
     '' using 1:8 with linespoints title 'GDI objects (Wine)', '' using 1:9 with linespoints title 'user objects (Wine)', \
     '' using 1:10 axes x1y2 with linespoints title 'render thread CPU (s)'
unset multiplot
""" % (png, rows[-1]["hands"], SAMPLE_EVERY, tsv, tsv)
        subprocess.run(["gnuplot"], input=script.encode(), check=False, timeout=60)
    return tsv, md, png


def _growth(rows, key):
    """How much a figure grows after the first 20 hands: the least-squares
    trend of its samples from hand 20 on over their span, as a fraction of
    its value at hand 20 (None when there is nothing to compare). A heap that
    breathes up and down has no trend; a leak has one."""
    base = [r for r in rows if r["hands"] >= 20 and r[key] is not None]
    if len(base) < 2 or not base[0][key]:
        return None
    xs = [r["hands"] for r in base]
    ys = [float(r[key]) for r in base]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    return slope * (xs[-1] - xs[0]) / ys[0]


_PEER_LINE = re.compile(r"\[peer +([\d.]+)\] (->|<-) (\w+)")
_MOVES = ("GM_DRAW_TILE", "GM_DISCARD", "GM_CHOW", "GM_PUNG", "GM_KONG", "GM_WIN_REPLY")


def hand_pace(transcript):
    """Where each hand's time went, from the peer's transcript: the wait
    for the client's ready after the table's info, the client's deal (the
    deal sent to its reply), the table's turns (the deal reply to the result
    sent: nothing but the user's own answers when the table plays every
    seat), the client's play of the moves until it answers the result, and
    the moves sent. One dict a hand, in seconds."""
    spans = {("<-", "GM_READY"): "ready", ("->", "GM_DEAL"): "deal", ("<-", "GM_DEAL_REPLY"): "deal_reply",
             ("->", "GM_HAND_RESULT"): "result", ("<-", "GM_HAND_RESULT_REPLY"): "result_reply"}
    hands = []
    for line in transcript:
        m = _PEER_LINE.match(line)
        if not m:
            continue
        t, way, name = float(m.group(1)), m.group(2), m.group(3)
        if way == "->" and name == "GM_TABLE_INFO":
            hands.append({"info": t, "moves": 0})
        elif hands:
            hands[-1].setdefault(spans.get((way, name)), t)
            hands[-1]["moves"] += way == "->" and name in _MOVES
    pace = []
    for h in hands:
        if all(k in h for k in spans.values()):
            pace.append({"ready": h["ready"] - h["info"], "deal": h["deal_reply"] - h["deal"],
                         "turns": h["result"] - h["deal_reply"], "client_moves": h["result_reply"] - h["result"],
                         "moves": h["moves"], "hand": h["result_reply"] - h["info"]})
    return pace


def _pace_report(pace):
    lines = ["", "| hand | ready wait (s) | deal (s) | table's turns (s) | client's moves after (s) | moves | s a move | "
             "hand (s) |", "|---|---|---|---|---|---|---|---|"]
    for i, p in enumerate(pace, 1):
        lines.append("| %d | %.1f | %.1f | %.1f | %.1f | %d | %.2f | %.1f |" % (
            i, p["ready"], p["deal"], p["turns"], p["client_moves"], p["moves"],
            (p["turns"] + p["client_moves"]) / max(1, p["moves"]), p["hand"]))
    return "\n".join(lines) + "\n"


def soak(run):
    """VEKO_SOAK_HANDS whole hands back to back, animations on, the table
    playing all four seats fast once the user's first turn ran out; every 10
    hands the figures; at the end the render thread's time over a quiet
    spell; the report and plot under VEKO_SOAK_OUT."""
    hands = int(os.environ.get("VEKO_SOAK_HANDS", "20"))
    out = os.environ.get("VEKO_SOAK_OUT") or os.path.join(ROOT, "build", "soak")
    probe = Probe(run)
    rows = []
    t0 = time.monotonic()

    def record(table):
        if table.hand_no % SAMPLE_EVERY and table.hand_no != hands:
            return
        f = probe.sample()
        tid = _render_thread(f["threads"])
        rows.append(probe.row(table.hand_no, f, round(_cpu(f["threads"], tid) / 1e7, 2)))
        _write_report(out, rows, None)   # so far: a run that is stopped still leaves its figures
        run.log("[soak] %d hands in %.0f s: %s" % (table.hand_no, time.monotonic() - t0,
                                                   {k: v for k, v in rows[-1].items() if k != "threads"}))

    _start(run, hands)
    rows.append(probe.row(0, probe.sample(), 0.0))
    table = _table(run, lambda line: run.log("[demo] " + line) if line.startswith("hand ") else None, record)
    table.play(hands)
    _check_replies(run, table, hands)
    # A quiet spell: the last result is on show, nothing moves. It starts once
    # the render thread has come to rest after the last hand's effects, at
    # most SETTLE_SECONDS after the hand.
    tid = _render_thread(rows[-1]["threads"])
    before, waited = _settled(probe, tid)
    run.log("[soak] the render thread came to rest %.1f s after the last hand" % waited)
    time.sleep(IDLE_SECONDS)
    after = probe.sample()["threads"]
    idle = (_cpu(after, tid) - _cpu(before, tid)) / 1e7 / IDLE_SECONDS
    # Which thread was taken for the render thread, and what each one used
    # over the spell (ms): a figure above the limit says whose it was.
    run.log("[soak] render thread %s of %s; over the quiet spell (ms): %s" % (
        tid, [(t[0], round((t[2] + t[3]) / 1e7, 2)) for t in rows[-1]["threads"]],
        [(t[0], (_cpu(after, t[0]) - _cpu(before, t[0])) / 1e4) for t in after]))
    for r in rows:
        r.pop("threads", None)
    tsv, md, png = _write_report(out, rows, idle)
    # The pace of the hands, and the transcript it was read from.
    with open(os.path.join(out, "transcript.txt"), "w") as f:
        f.write("\n".join(run.peer.transcript) + "\n")
    with open(md, "a") as f:
        f.write(_pace_report(hand_pace(run.peer.transcript)))
    run.log("[soak] report %s, %s, %s" % (tsv, md, png))
    with open(md) as f:
        run.log(f.read())
    check(idle < IDLE_CPU_LIMIT, "the render thread used %.2f %% of a core while nothing moved" % (100 * idle))
    _check_log(run)
    if hands >= 40:
        for key in ("private_kib", "rss_kib", "handles", "windows", "gdi", "user"):
            g = _growth(rows, key)
            # A figure the system reports as 0 throughout has no trend.
            run.log("[soak] %s after the first 20 hands: %s" % (key, "no figure" if g is None else "%+.2f %%" % (100 * g)))
            if g is not None:
                check(g <= GROWTH_LIMIT, "%s grew by %.1f %% after the first 20 hands: %s"
                      % (key, 100 * g, [r[key] for r in rows]))
    _leave(run)


CASES = {f.__name__: f for f in (demo_autoplay_hands, soak)}
