"""End-to-end runs of the real VEKO.exe under Wine against the scripted peer.

    python3 e2e.py CASE --dist build/win32/dist --launcher e2e_launcher.exe
                   --answerer boxanswer.exe --runner tools/wine-run

A run lays out a working folder (the program's log "Mahjong.log" is written
there), starts the program through the launcher (which says its process id
and hands over the launch block on the command line or in a named mapping),
starts the box answerer for that process, plays the peer's side of the
scenario and checks what the program showed, sent, logged and how it ended.
Every wait has a deadline. The scenarios are in scenarios.py.
"""

import argparse
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from dataclasses import dataclass

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "peer"))

from veko_peer import messages as M  # noqa: E402
from veko_peer.launch import LaunchBlock  # noqa: E402
from veko_peer.scenario import Peer, ScenarioError  # noqa: E402

PROGRAM_TIMEOUT_MS = 90000
MPID_KEY = "HKCU\\Software\\Quillmarsh\\Game\\Share\\Settings\\MPID"


def winpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


@dataclass
class Box:
    title: str
    text: str
    buttons: str
    owner: str
    done: str

    @staticmethod
    def parse(line):
        parts = line.split("|")
        # The text itself may hold "|": the last three fields are fixed. The
        # answerer writes a line break inside the text as "\\n".
        def text(t):
            return t.replace("\\r", "\r").replace("\\n", "\n")
        if len(parts) < 5:
            return Box(parts[0], text("|".join(parts[1:])), "", "", "")
        return Box(parts[0], text("|".join(parts[1:-3])), parts[-3], parts[-2], parts[-1])


class Run:
    """One program under test, its answerer and its peer."""

    def __init__(self, options, name, log=print):
        self.options = options
        self.name = name
        self.log = log
        self.workdir = tempfile.mkdtemp(prefix="veko-e2e-%s-" % name)
        self.peer = Peer(log=self.log)
        self.launcher = None
        self.answerer = None
        self.pid = None
        self._lines = queue.Queue()
        self.exit_code = None
        self.env = dict(os.environ)
        # The runs' own Wine session (prefix.sh): its display and prefix.
        if options.session:
            with open(options.session) as f:
                for line in f:
                    key, _, value = line.strip().partition("=")
                    if key in ("DISPLAY", "VEKO_WINEPREFIX"):
                        self.env[key] = value
            self.env.pop("WINEPREFIX", None)
        # The browser launcher's recorder (prefix.sh) writes each address
        # the program opens here.
        self.env["VEKO_LINK_LOG"] = os.path.join(self.workdir, "links.log")
        # A virtual desktop of the run's own ("NAME,WxH"), set by a case:
        # the Windows programs the run starts see a screen of that size.
        self.desktop = None

    def windows_command(self, program, *args):
        """The runner's command line for a Windows program of the run (in
        the run's desktop when it has one)."""
        if self.desktop:
            return [self.options.runner, "explorer", "/desktop=%s" % self.desktop, winpath(program)] + list(args)
        return [self.options.runner, program] + list(args)

    # -- starting ----------------------------------------------------------------

    def launch_block(self, **fields):
        return LaunchBlock(port=self.peer.port, **fields)

    def start(self, launch=None, mapping=False, args=None, buttons=(1,), reply=None, reply2=None,
              switch_window=False, timeout_ms=PROGRAM_TIMEOUT_MS, program=None):
        """Starts the program (the runnable tree's, or another copy) with the
        launch block on its command line (or in a mapping, or with raw args)
        and the answerer with its button plan; the program is ended after
        timeout_ms."""
        launch = launch or self.launch_block()
        program = program or os.path.join(self.options.dist, "program", "VEKO.exe")
        cmd = self.windows_command(self.options.launcher, "--cwd", winpath(self.workdir), "--timeout", str(timeout_ms))
        if mapping:
            block = os.path.join(self.workdir, "launch.bin")
            with open(block, "wb") as f:
                f.write(launch.block())
            cmd += ["--mapping", "VekoLaunch-%d-%s" % (os.getpid(), self.name), "--block", winpath(block)]
        cmd += ["--", winpath(program)] + (args if args is not None else launch.arguments())
        self.log("[e2e] starting %s" % " ".join(cmd[1:]))
        self.launcher = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                         stderr=subprocess.STDOUT, cwd=self.workdir, env=self.env,
                                         start_new_session=True)
        threading.Thread(target=self._read_launcher, daemon=True).start()
        deadline = time.monotonic() + 60
        while self.pid is None:
            try:
                line = self._lines.get(timeout=max(0.1, deadline - time.monotonic()))
            except queue.Empty:
                raise ScenarioError("the launcher did not say the program's process id within 60 s")
            if line is None:
                raise ScenarioError("the launcher ended before the program started")
            if line.startswith("pid "):
                self.pid = int(line.split()[1])
        acmd = self.windows_command(self.options.answerer, "--pid", str(self.pid), "--count", "0",
                                    "--timeout", str(timeout_ms + 10000), "--log", winpath(self.box_log),
                                    "--buttons", ",".join(str(b) for b in buttons))
        if reply is not None:
            acmd += ["--reply", reply]
        if reply2 is not None:
            acmd += ["--reply2", reply2]
        if switch_window:
            acmd.append("--switch-window")
        acmd += ["--close-on", winpath(self.close_request)]
        self.answerer = subprocess.Popen(acmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL, cwd=self.workdir, env=self.env,
                                         start_new_session=True)
        if switch_window:
            self.wait_for(lambda: "switch window up" in self.answer_lines(), 30, "the switch window")

    def _read_launcher(self):
        for raw in self.launcher.stdout:
            line = raw.decode("utf-8", "replace").strip()
            self.log("[launcher] %s" % line)
            self._lines.put(line)
        self._lines.put(None)

    # -- what the program did ----------------------------------------------------

    @property
    def box_log(self):
        return os.path.join(self.workdir, "boxes.log")

    def answer_lines(self):
        try:
            with open(self.box_log, "rb") as f:
                return [l.decode(M.CODEPAGE, "replace") for l in f.read().split(b"\n") if l]
        except FileNotFoundError:
            return []

    def boxes(self):
        return [Box.parse(l) for l in self.answer_lines() if not l.startswith(("0x1212|", "close|")) and
                not l.startswith("switch window")]

    @property
    def close_request(self):
        return os.path.join(self.workdir, "close.request")

    def request_close(self, timeout=20):
        """The user closes the program's window (the answerer posts WM_CLOSE
        to its top-level windows)."""
        closes = len([l for l in self.answer_lines() if l.startswith("close|")])
        open(self.close_request, "w").close()
        self.wait_for(lambda: len([l for l in self.answer_lines() if l.startswith("close|")]) > closes,
                      timeout, "the answerer's close request")

    def switch_messages(self):
        return [tuple(int(x) for x in l.split("|")[1:]) for l in self.answer_lines() if l.startswith("0x1212|")]

    def links(self):
        """The addresses the program opened with the shell, in order."""
        try:
            with open(self.env["VEKO_LINK_LOG"], "rb") as f:
                return [l.decode("utf-8", "replace") for l in f.read().split(b"\n") if l]
        except FileNotFoundError:
            return []

    def mpid(self, name):
        """The program's process registration value `name`, or None."""
        env = dict(self.env)
        if "VEKO_WINEPREFIX" in env:
            env["WINEPREFIX"] = env["VEKO_WINEPREFIX"]
        out = subprocess.run(["wine", "reg", "query", MPID_KEY, "/v", name], stdin=subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, timeout=60).stdout
        for line in out.decode("utf-8", "replace").splitlines():
            parts = line.split()
            if len(parts) == 3 and parts[0] == name and parts[1] == "REG_DWORD":
                return int(parts[2], 16)
        return None

    def mahjong_log(self):
        try:
            with open(os.path.join(self.workdir, "Mahjong.log"), "rb") as f:
                return f.read().decode(M.CODEPAGE, "replace")
        except FileNotFoundError:
            return ""

    def wait_for(self, done, timeout, what):
        deadline = time.monotonic() + timeout
        while not done():
            if time.monotonic() > deadline:
                raise ScenarioError("waited %.0f s for %s\nboxes: %s\nlog:\n%s"
                                    % (timeout, what, self.answer_lines(), self.mahjong_log()[-3000:]))
            time.sleep(0.1)

    def wait_boxes(self, n, timeout=30):
        self.wait_for(lambda: len(self.boxes()) >= n, timeout, "%d boxes" % n)
        return self.boxes()

    def wait_log(self, text, timeout=20):
        self.wait_for(lambda: text in self.mahjong_log(), timeout, "the log line %r" % text)

    def wait_exit(self, timeout=60):
        """The program's exit code."""
        deadline = time.monotonic() + timeout
        while self.exit_code is None:
            try:
                line = self._lines.get(timeout=max(0.1, deadline - time.monotonic()))
            except queue.Empty:
                raise ScenarioError("the program did not end within %.0f s\nboxes: %s\nlog:\n%s"
                                    % (timeout, self.answer_lines(), self.mahjong_log()[-3000:]))
            if line is None:
                raise ScenarioError("the launcher ended without the program's exit code")
            if line == "timeout":
                raise ScenarioError("the program ran past the launcher's time-out")
            if line.startswith("exit "):
                self.exit_code = int(line.split()[1])
        return self.exit_code

    # -- the usual logon -----------------------------------------------------------

    def table(self, launch=None):
        """The logon reply's entries for a four-player table with the own
        user in its seat."""
        launch = launch or self.launch_block()
        seat = launch.chair % 4
        entries = [M.LogonEntry("player%d" % i, "Player %d" % i, i) for i in range(4)]
        entries[seat] = M.LogonEntry(launch.user, launch.text24, seat)
        return entries

    def logon(self, launch=None, ready=True, **reply):
        launch = launch or self.launch_block()
        self.peer.accept(timeout=60)
        logon = self.peer.logon(reply.pop("entries", None) or self.table(launch), **reply)
        if ready:
            self.peer.expect(M.PM_CLIENT_READY, timeout=30)
        return logon

    # -- ending ----------------------------------------------------------------------

    def close(self):
        self.peer.close()
        for p in (self.launcher, self.answerer):
            if p is None:
                continue
            try:
                p.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.log("[e2e] a helper (pid %d) did not end; stopped" % p.pid)
                p.kill()
                p.wait()


def main(argv=None):
    import scenarios
    import platform_scenarios
    import demo_scenarios
    import hand_scenarios
    import input_scenarios
    import win_scenarios
    import play_scenarios
    import startup_scenarios
    scenarios.CASES.update(platform_scenarios.CASES)
    scenarios.CASES.update(demo_scenarios.CASES)
    scenarios.CASES.update(hand_scenarios.CASES)
    scenarios.CASES.update(input_scenarios.CASES)
    scenarios.CASES.update(win_scenarios.CASES)
    scenarios.CASES.update(play_scenarios.CASES)
    scenarios.CASES.update(startup_scenarios.CASES)
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("case", help="one of: %s" % ", ".join(sorted(scenarios.CASES)))
    ap.add_argument("--dist", required=True)
    ap.add_argument("--launcher", required=True)
    ap.add_argument("--answerer", required=True)
    ap.add_argument("--runner", required=True)
    ap.add_argument("--session", help="the file prefix.sh setup wrote (the runs' own Wine session)")
    args = ap.parse_args(argv)
    if args.case not in scenarios.CASES:
        print("no scenario %r" % args.case, file=sys.stderr)
        return 2
    run = Run(args, args.case)
    ok = False
    try:
        scenarios.CASES[args.case](run)
        ok = True
    except (ScenarioError, AssertionError) as e:
        print("FAILED: %s" % e)
    finally:
        run.close()
        print("peer transcript:\n" + "\n".join(run.peer.transcript[-80:]))
        print("boxes:\n" + "\n".join(run.answer_lines()))
        print("program log:\n" + run.mahjong_log()[-4000:])
        if ok:
            shutil.rmtree(run.workdir, ignore_errors=True)
        else:
            print("working folder kept: %s" % run.workdir)
    print("%s: %s" % (args.case, "passed" if ok else "failed"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
