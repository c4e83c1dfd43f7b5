"""The scenario runner: one table server for one client on 127.0.0.1.

    peer = Peer()                       # listens on a free port
    print(LaunchBlock(port=peer.port).command_line())
    peer.accept(timeout=30)
    logon = peer.logon([LogonEntry("alice", "Alice")])
    peer.expect(messages.PM_CLIENT_READY, timeout=10)
    peer.send(messages.build_base_info(...))
    ...
    peer.close()

Every message both ways is logged in readable form. `expect` waits for the
first message that matches, up to a deadline; when none comes it raises
ScenarioError with what was expected and every message that came instead.
"""

import select
import socket
import time

from . import messages as M
from .wire import Message, StreamDecoder, FramingError


class ScenarioError(AssertionError):
    """A scenario step that did not happen as expected."""


def _matcher(what):
    """A predicate and its description from an id, a tuple of ids or a callable."""
    if callable(what):
        return what, getattr(what, "__doc__", None) or getattr(what, "__name__", "a predicate")
    ids = what if isinstance(what, (tuple, list, set, frozenset)) else (what,)
    names = " or ".join("%s (0x%08X)" % (M.id_name(i), i) for i in ids)
    return (lambda m: m.id in ids), names


class Peer:
    def __init__(self, host="127.0.0.1", port=0, log=None, ignore=(M.PM_KEEP_ALIVE,)):
        self._listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self._listener.bind((host, port))
        self._listener.listen(1)
        self.host, self.port = self._listener.getsockname()
        self._conn = None
        self._decoder = StreamDecoder()
        self._queue = []         # received, not yet taken by expect
        self.received = []       # every message received, in order
        self.sent = []
        self.ignore = set(ignore)
        self.closed_by_client = False
        self._log = log if log is not None else (lambda line: None)
        self._t0 = time.monotonic()

    # -- logging -------------------------------------------------------------

    def log(self, line):
        self._log("[peer %7.3f] %s" % (time.monotonic() - self._t0, line))

    # -- connection ----------------------------------------------------------

    def accept(self, timeout=30.0):
        self._listener.settimeout(timeout)
        try:
            self._conn, addr = self._listener.accept()
        except socket.timeout:
            raise ScenarioError("no client connected to %s:%d within %.1f s" % (self.host, self.port, timeout))
        self._conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.log("client connected from %s:%d" % addr)
        return addr

    def close(self):
        for s in (self._conn, self._listener):
            if s is not None:
                try:
                    s.close()
                except OSError:
                    pass
        self._conn = None
        self._listener = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- sending -------------------------------------------------------------

    def send(self, msg, compress=False):
        """Sends a Message (or raw wire bytes, for malformed-input scenarios)."""
        if self._conn is None:
            raise ScenarioError("send before a client connected")
        if isinstance(msg, (bytes, bytearray)):
            data = bytes(msg)
            self.log("-> raw %d bytes: %s" % (len(data), data[:48].hex(" ")))
        else:
            data = msg.encode(compress)
            self.log("-> %s%s" % (msg.describe(), " (compressed)" if compress else ""))
            self.sent.append(msg)
        self._conn.sendall(data)

    # -- receiving -----------------------------------------------------------

    def _pump(self, timeout):
        """Reads what arrives within timeout seconds into the queue."""
        if self._conn is None or self.closed_by_client:
            time.sleep(max(0.0, min(timeout, 0.05)))
            return
        ready, _, _ = select.select([self._conn], [], [], max(0.0, timeout))
        if not ready:
            return
        try:
            data = self._conn.recv(65536)
        except OSError as e:
            self.log("receive failed: %s" % e)
            data = b""
        if not data:
            self.closed_by_client = True
            self.log("client closed the connection")
            return
        try:
            msgs = self._decoder.feed(data)
        except FramingError as e:
            raise ScenarioError("the client sent a malformed stream: %s" % e)
        for m in msgs:
            self.log("<- %s" % m.describe())
            self.received.append(m)
            self._queue.append(m)

    def expect(self, what, timeout=10.0, strict=False):
        """Waits for the first received message that matches `what` (an id,
        several ids, or a predicate on Message) and returns it. Messages in
        `ignore` are skipped silently; other messages that do not match are
        skipped too, or fail the step at once with strict=True."""
        match, wanted = _matcher(what)
        deadline = time.monotonic() + timeout
        skipped = []
        while True:
            while self._queue:
                m = self._queue.pop(0)
                if match(m):
                    return m
                if m.id in self.ignore:
                    continue
                skipped.append(m)
                if strict:
                    self._fail(wanted, skipped, "a different message came first")
            left = deadline - time.monotonic()
            if left <= 0:
                self._fail(wanted, skipped, "nothing matching within %.1f s" % timeout)
            if self.closed_by_client:
                self._fail(wanted, skipped, "the client closed the connection")
            self._pump(min(left, 0.2))

    def expect_nothing(self, duration, what=None):
        """Fails when a message (matching `what`, else any not ignored)
        arrives within duration seconds."""
        match = _matcher(what)[0] if what is not None else (lambda m: m.id not in self.ignore)
        deadline = time.monotonic() + duration
        while time.monotonic() < deadline:
            self._pump(min(deadline - time.monotonic(), 0.2))
            for m in self._queue:
                if match(m):
                    raise ScenarioError("expected no message for %.1f s, received %s" % (duration, m.describe()))

    def expect_close(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while not self.closed_by_client:
            left = deadline - time.monotonic()
            if left <= 0:
                raise ScenarioError("the client did not close the connection within %.1f s" % timeout)
            self._pump(min(left, 0.2))

    def _fail(self, wanted, skipped, why):
        lines = ["expected %s: %s" % (wanted, why)]
        if skipped:
            lines.append("received instead:")
            lines += ["  " + m.describe() for m in skipped]
        else:
            lines.append("received nothing else")
        pending = self._decoder.pending()
        if pending:
            lines.append("incomplete bytes: %s" % pending[:48].hex(" "))
        raise ScenarioError("\n".join(lines))

    # -- the logon exchange --------------------------------------------------

    def logon(self, entries, status=1, value=0, block1=b"", block2=None, compress=False, timeout=30.0):
        """Reads PM_LOGON and answers PM_LOGON_REPLY; returns the parsed logon."""
        msg = self.expect(M.PM_LOGON, timeout=timeout)
        logon = M.parse_logon(msg)
        self.log("logon of %r, chair %d" % (logon.user, logon.chair))
        reply = M.LogonReply(status, list(entries), value, block1, block2)
        self.send(M.build_logon_reply(reply), compress=compress)
        return logon
