"""Start-up's failures after the resource module, as a user meets them.

The skinned control library reads the platform's install folder from the
shared profile's "Path", one value for a whole Wine prefix: the cases that
change it (or the prefix's registered controls) run in a copy of the runs'
prefix with a wineserver of its own. The table theme is read beside the
program: those cases run a program folder of their own. Both mirror the
runnable tree with links, with the files a case breaks left out or
replaced.

Each case checks what the user saw (the boxes, in order), that nothing was
sent after the logon, and that the program ended by itself (not by a crash,
not by the launcher's time-out).
"""

import os
import shutil
import subprocess
import tempfile

from veko_peer import messages as M

from scenarios import check, string

# The skinned control library's own messages.
NO_SKIN_FILE = "无法找到配置文件，初始化自绘控件类库失败！"
NO_RESOURCE_FILE = "无法找到资源文件，初始化自绘控件类库失败！"
# The table theme the program's VEKO.ini names.
THEME = "default"
SHARE_KEY = "HKEY_CURRENT_USER\\Software\\Quillmarsh\\Game\\Share"


def winpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def mirror(src, dst, drop=(), replace=None):
    """dst mirrors src with links, except the files named (relative, with
    "/") in drop, which are left out, and in replace, written anew from
    bytes. Folders on the way to such a file are made; others are linked."""
    replace = dict(replace or {})
    changed = set(drop) | set(replace)
    os.makedirs(dst, exist_ok=True)

    def walk(rel):
        here = os.path.join(src, rel)
        for name in sorted(os.listdir(here)):
            sub = os.path.join(rel, name) if rel else name
            if sub in changed:
                continue
            inside = [c for c in changed if c.startswith(sub + "/")]
            if inside and os.path.isdir(os.path.join(src, sub)):
                os.makedirs(os.path.join(dst, sub), exist_ok=True)
                walk(sub)
            else:
                os.symlink(os.path.join(src, sub), os.path.join(dst, sub))

    walk("")
    for rel, data in replace.items():
        with open(os.path.join(dst, rel), "wb") as f:
            f.write(data)
    return dst


def own_program(run, **changes):
    """A program folder of the run's own (the runnable tree's program/ with
    changes, see mirror); the program itself is a real copy, so that it
    finds its folder there."""
    folder = mirror(os.path.join(run.options.dist, "program"), os.path.join(run.workdir, "program"),
                    drop=set(changes.get("drop", ())) | {"VEKO.exe"}, replace=changes.get("replace"))
    shutil.copy2(os.path.join(run.options.dist, "program", "VEKO.exe"), os.path.join(folder, "VEKO.exe"))
    return os.path.join(folder, "VEKO.exe")


def _copy_present(src, dst):
    """A file of the running source prefix, unless it went meanwhile (the
    source's server writes its registry through a file it then renames)."""
    try:
        shutil.copy2(src, dst)
    except FileNotFoundError:
        pass


class OwnPrefix:
    """A copy of the runs' prefix with a persistent wineserver of its own,
    used by every Windows program the run starts from then on; stopped and
    removed by close."""

    def __init__(self, run):
        self.prefix = tempfile.mkdtemp(prefix="veko-e2e-prefix-")
        shutil.rmtree(self.prefix)
        source = run.env.get("VEKO_WINEPREFIX") or run.env["WINEPREFIX"]
        shutil.copytree(source, self.prefix, symlinks=True, copy_function=_copy_present)
        run.env["VEKO_WINEPREFIX"] = self.prefix
        self.env = dict(run.env, WINEPREFIX=self.prefix)

    def start(self):
        """Its persistent wineserver."""
        self._call(["wineserver", "-p"])

    def setup(self, run, path, unregister=(), register=False):
        """`path` is the install folder written into the shared profile
        (None removes the value); the servers of the runnable tree are
        registered anew, or those named unregistered. Whatever the source's
        server had not saved yet is written here too."""
        self.start()
        value = '"Path"=-' if path is None else '"Path"="%s"' % winpath(path).replace("\\", "\\\\")
        reg = os.path.join(run.workdir, "prefix.reg")
        with open(reg, "w", encoding="utf-8") as f:
            # As the session's set-up writes them (tests/e2e/prefix.sh).
            browser = os.path.join(os.path.dirname(os.path.abspath(__file__)), "browser_recorder.sh")
            f.write("REGEDIT4\n\n[%s]\n%s\n\"IdleSecond\"=dword:00000001\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n\"Managed\"=\"N\"\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Wine\\WineBrowser]\n\"Browsers\"=\"%s\"\n"
                    % (SHARE_KEY, value, browser))
        self._call(["wine", "regedit", "/s", winpath(reg)])
        if register:
            root = os.path.abspath(os.path.join(run.options.dist, "..", "..", ".."))
            self._call(["bash", "-c", 'source "$1" && veko_wine_register', "register",
                        os.path.join(root, "tools", "wineenv.sh")], VEKO_ROOT=root)
        for dll in unregister:
            self._call(["wine", "regsvr32", "/u", "/s", winpath(os.path.join(run.options.dist, dll))])
        run.log("[e2e] own prefix %s (Path %s)" % (self.prefix, path))

    def _call(self, cmd, **extra):
        subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(self.env, **extra), timeout=120, check=False)

    def close(self):
        try:
            self._call(["wineserver", "-k"])
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=60, check=False)
        finally:
            shutil.rmtree(self.prefix, ignore_errors=True)


def with_prefix(path_of, unregister=(), register=False):
    """A case run in a prefix of its own (OwnPrefix.setup): path_of(run)
    gives the install folder for the shared profile (None: no value)."""
    def wrap(case):
        def run_case(run):
            prefix = OwnPrefix(run)
            try:
                prefix.setup(run, path_of(run), unregister=unregister, register=register)
                case(run)
            finally:
                # The program and its helpers end before their server.
                run.close()
                prefix.close()
        run_case.__name__ = case.__name__
        run_case.__doc__ = case.__doc__
        return run_case
    return wrap


def own_platform(run, **changes):
    return mirror(os.path.join(run.options.dist, "platform"), os.path.join(run.workdir, "platform"), **changes)


def ends_by_itself(run, timeout=30):
    """The program ends within the time, not by an exception (whose status
    would be its exit code); the code of a start that gave up is the class
    library's, whatever its last message left."""
    code = run.wait_exit(timeout)
    check(code < 0xC0000000, "the program ended by the exception 0x%08X" % code)


def texts(run):
    return [b.text for b in run.boxes()]


# -- the skinned control library ------------------------------------------------

@with_prefix(lambda run: own_platform(run, drop={"odctrls/ODCtrlRes.dll"}))
def startup_skin_no_resource_module(run):
    """The control library's resource module is missing: its message, and
    start-up ends there (no launch block box after it)."""
    run.start(args=[])
    ends_by_itself(run)
    check(texts(run) == [NO_RESOURCE_FILE], "boxes: %s" % texts(run))
    check("started, code page" in run.mahjong_log(), "the resource module was not loaded first")


@with_prefix(lambda run: own_platform(run, drop={"odctrls/VEKO_skn.ini"}))
def startup_skin_no_skin_file(run):
    """The skin file is missing: its message, then start-up goes on (to the
    launch block, which is missing here)."""
    run.start(args=[])
    ends_by_itself(run)
    check(texts(run) == [NO_SKIN_FILE, string(5)], "boxes: %s" % texts(run))


@with_prefix(lambda run: None)
def startup_skin_no_install_folder(run):
    """No "Path" at all: an empty install folder, neither skin file nor
    resource module; start-up ends after both messages."""
    run.start(args=[])
    ends_by_itself(run)
    check(texts(run) == [NO_SKIN_FILE, NO_RESOURCE_FILE], "boxes: %s" % texts(run))


# -- after the logon: the table theme and the table window ----------------------

def logged_on_then_ends(run, program, *log_lines):
    """Logs on, then ends silently: no box, nothing sent after the logon
    (not even the client-ready message), the connection closed, the log
    lines (the cause and the step) written."""
    launch = run.launch_block()
    run.start(launch, program=program)
    run.logon(launch, ready=False)
    ends_by_itself(run)
    run.peer.expect_close(10)
    check(not run.boxes(), "boxes: %s" % texts(run))
    after = [m for m in run.peer.received if m.id != M.PM_LOGON]
    check(not after, "sent after the logon: %s" % [hex(m.id) for m in after])
    log = run.mahjong_log()
    for line in log_lines:
        check(line in log, "no log line %r:\n%s" % (line, log[-2000:]))
    check("table window shown" not in log, "the table window was shown")


def _theme_without_key(run):
    """The table theme's layout without the chat control's place in the
    large table."""
    with open(os.path.join(run.options.dist, "program", THEME + ".thm"), "rb") as f:
        lines = f.read().split(b"\n")
    kept, section, dropped = [], b"", 0
    for line in lines:
        s = line.strip()
        if s.startswith(b"["):
            section = s
        if section.lower() == b"[lmainwnd]" and s.lower().startswith(b"rcchatdlg"):
            dropped += 1
            continue
        kept.append(line)
    check(dropped == 1, "the theme has no [lMainWnd] rcChatDlg to drop")
    return b"\n".join(kept)


def startup_theme_key_missing(run):
    """The table theme lacks a layout key: "Theme initial failed!", the
    program ends without a word."""
    program = own_program(run, replace={THEME + ".thm": _theme_without_key(run)})
    logged_on_then_ends(run, program, "Load Resouce Error::rcChatDlg", "Theme initial failed!")


def startup_theme_picture_missing(run):
    """A picture of the table theme is missing: the same."""
    program = own_program(run, drop={THEME + "/Lmainback.bmp"})
    logged_on_then_ends(run, program, "Load Resouce Error::mainback.bmp", "Theme initial failed!")


# The table window's create handler fails: without the platform's chat
# control (its step 14), and with a sound library that makes no sound
# object (its step 19, after the render thread, the children and the sound
# queue's worker were started).
@with_prefix(lambda run: os.path.join(run.options.dist, "platform"), unregister=("platform/QMChatEx.dll",))
def startup_window_no_chat_control(run):
    """The chat control is not registered: the window is not made; the
    program ends without a word."""
    logged_on_then_ends(run, None, "not created (0x80040154)", "the table window was not created")


@with_prefix(lambda run: own_platform(run, replace={"QMSound/QMSound.dll": _foreign_library(run)}),
             register=True)
def startup_window_no_sound_object(run):
    """The platform's sound library makes no sound object: the same."""
    logged_on_then_ends(run, None, "made no sound object", "the table window was not created")


def _foreign_library(run):
    """A library without the sound library's entry point."""
    with open(os.path.join(run.options.dist, "program", "codecvt.dll"), "rb") as f:
        return f.read()


CASES = {f.__name__: f for f in (startup_skin_no_resource_module, startup_skin_no_skin_file,
                                  startup_skin_no_install_folder, startup_theme_key_missing,
                                  startup_theme_picture_missing, startup_window_no_chat_control,
                                  startup_window_no_sound_object)}
