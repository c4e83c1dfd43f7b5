"""The scenario runner: one table server for one client on 127.0.0.1.

    peer = Peer()                       # listens on a free port
    print(LaunchBlock(port=peer.port).command_line())
    peer.accept(timeout=30)
    logon = peer.logon([LogonEntry("alice", "Alice")])
    peer.expect(messages.PM_CLIENT_READY, timeout=10)
    peer.send(messages.build_base_info(...))
    ...
    peer.close()

Every message both ways is logged in readable form, into `transcript` and
to the optional log callback. Every wait has a deadline: `accept`, `expect`,
`expect_close`, and `send` (a client that stops reading cannot block it).
When a step fails, ScenarioError says what was expected, what came instead
and ends with the last lines of the transcript. The listener closes once
the one client is in (or the wait for it ends); `close` ends the rest.
"""

import select
import socket
import time

from . import messages as M
from .wire import Message, StreamDecoder, FramingError, MAX_SEND


class ScenarioError(AssertionError):
    """A scenario step that did not happen as expected."""


def _matcher(what):
    """A predicate and its description from an id, a tuple of ids or a callable."""
    if callable(what):
        return what, getattr(what, "__doc__", None) or getattr(what, "__name__", "a predicate")
    ids = what if isinstance(what, (tuple, list, set, frozenset)) else (what,)
    names = " or ".join("%s (0x%08X)" % (M.id_name(i), i) for i in ids)
    return (lambda m: m.id in ids), names


def _check_deadline(seconds):
    """Every wait of the runner ends: None (wait for ever) is refused."""
    if seconds is None or not seconds > 0:
        raise ValueError("a wait needs a deadline in seconds, not %r" % (seconds,))


class Peer:
    ACCOUNT_LINES = 40      # transcript lines at the end of a failure account

    def __init__(self, host="127.0.0.1", port=0, log=None, ignore=(M.PM_KEEP_ALIVE,), send_timeout=10.0,
                 check_layouts=True):
        _check_deadline(send_timeout)
        self._listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            self._listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            self._listener.bind((host, port))
            self._listener.listen(1)
        except OSError:
            self._listener.close()
            raise
        self.host, self.port = self._listener.getsockname()
        self._conn = None
        self.send_timeout = send_timeout
        # Each client message of a known layout is checked as it arrives.
        self.check_layouts = check_layouts
        # The client never sends more than MAX_SEND bytes a message.
        self._decoder = StreamDecoder(max_message=MAX_SEND)
        self.transcript = []     # every log line, kept for failure accounts
        self._queue = []         # received, not yet taken by expect
        self.received = []       # every message received, in order
        self.sent = []
        self.ignore = set(ignore)
        self.closed_by_client = False
        # Byte-stream filters for a traffic transform the peer has installed:
        # encode_out rewrites every byte written from then on, decode_in every
        # byte read (each a callable from bytes to bytes, None for none).
        self.encode_out = None
        self.decode_in = None
        self._log = log if log is not None else (lambda line: None)
        self._t0 = time.monotonic()

    # -- logging -------------------------------------------------------------

    def log(self, line):
        line = "[peer %7.3f] %s" % (time.monotonic() - self._t0, line)
        self.transcript.append(line)
        self._log(line)

    def _raise(self, lines):
        """Ends a step with the account in lines and the transcript's end."""
        tail = self.transcript[-self.ACCOUNT_LINES:]
        if tail:
            lines = list(lines) + ["transcript%s:" % (" (last %d lines)" % len(tail)
                                                       if len(self.transcript) > len(tail) else "")]
            lines += ["  " + t for t in tail]
        raise ScenarioError("\n".join(lines))

    # -- connection ----------------------------------------------------------

    def accept(self, timeout=30.0):
        """Waits for the one client; the listener closes either way."""
        _check_deadline(timeout)
        if self._listener is None:
            self._raise(["accept: the peer no longer listens (one client per peer)"])
        self._listener.settimeout(timeout)
        try:
            conn, addr = self._listener.accept()
        except socket.timeout:
            self._close_listener()
            self._raise(["no client connected to %s:%d within %.1f s" % (self.host, self.port, timeout)])
        self._close_listener()
        conn.settimeout(self.send_timeout)   # bounds sendall; reads go through select
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self._conn = conn
        self.log("client connected from %s:%d" % addr)
        return addr

    def client_address(self):
        """(dotted address, port) of the client's end, as the peer sees it."""
        if self._conn is None:
            self._raise(["client_address: no client connected"])
        return self._conn.getpeername()[:2]

    def _close_socket(self, attr):
        # getattr: __del__ may run on a peer whose constructor failed.
        sock = getattr(self, attr, None)
        if sock is not None:
            try:
                sock.close()
            except OSError:
                pass
            setattr(self, attr, None)

    def _close_listener(self):
        self._close_socket("_listener")

    def close(self):
        self._close_socket("_listener")
        self._close_socket("_conn")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        self.close()

    # -- sending -------------------------------------------------------------

    def send(self, msg, compress=False):
        """Sends a Message (or raw wire bytes, for malformed-input scenarios)."""
        if self._conn is None:
            self._raise(["send before a client connected"])
        if isinstance(msg, (bytes, bytearray)):
            data = bytes(msg)
            what = "raw %d bytes" % len(data)
            self.log("-> %s: %s" % (what, data[:48].hex(" ")))
        else:
            data = msg.encode(compress)
            what = msg.describe()
            self.log("-> %s%s" % (M.account(msg), " (compressed)" if compress else ""))
            self.sent.append(msg)
        if self.encode_out is not None:
            data = self.encode_out(data)
        try:
            self._conn.sendall(data)
        except socket.timeout:
            self._raise(["send of %s did not finish within %.1f s: the client does not read"
                         % (what, self.send_timeout)])
        except OSError as e:
            self._raise(["send of %s failed: %s" % (what, e)])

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
        if self.decode_in is not None:
            data = self.decode_in(data)
        try:
            msgs = self._decoder.feed(data)
        except FramingError as e:
            self.log("malformed stream: %s" % e)
            self._raise(["the client sent a malformed stream: %s" % e])
        for m in msgs:
            self.log("<- %s" % M.account(m))
            self.received.append(m)
            if self.check_layouts:
                try:
                    M.check_client_message(m)
                except FramingError as e:
                    self._raise(["the client sent %s off its layout: %s" % (m.name(), e),
                                 "  " + m.describe(200)])
            self._queue.append(m)

    def expect(self, what, timeout=10.0, strict=False):
        """Waits for the first received message that matches `what` (an id,
        several ids, or a predicate on Message) and returns it. Messages in
        `ignore` are skipped silently; other messages that do not match are
        skipped too, or fail the step at once with strict=True."""
        match, wanted = _matcher(what)
        if self._conn is None and not self._queue:
            self._raise(["expected %s: no client connected" % wanted])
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

    def receive(self, timeout):
        """The next received message that is not ignored, or None when none
        arrives within timeout seconds or the client has closed."""
        _check_deadline(timeout)
        deadline = time.monotonic() + timeout
        while True:
            while self._queue:
                m = self._queue.pop(0)
                if m.id not in self.ignore:
                    return m
            left = deadline - time.monotonic()
            if left <= 0 or self.closed_by_client:
                return None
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
                    self._raise(["expected no message for %.1f s, received %s" % (duration, m.describe())])

    def expect_close(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while not self.closed_by_client:
            left = deadline - time.monotonic()
            if left <= 0:
                self._raise(["the client did not close the connection within %.1f s" % timeout])
            self._pump(min(left, 0.2))

    def _fail(self, wanted, skipped, why):
        lines = ["expected %s: %s" % (wanted, why)]
        if skipped:
            lines.append("received instead:")
            lines += ["  " + M.account(m) for m in skipped]
        else:
            lines.append("received nothing else")
        pending = self._decoder.pending()
        if pending:
            lines.append("incomplete bytes: %s" % pending[:48].hex(" "))
        self._raise(lines)

    # -- the logon exchange --------------------------------------------------

    def logon(self, entries, status=1, value=0, block1=b"", block2=None, compress=False, timeout=30.0):
        """Reads PM_LOGON and answers PM_LOGON_REPLY; returns the parsed logon."""
        msg = self.expect(M.PM_LOGON, timeout=timeout)
        try:
            logon = M.parse_logon(msg)
        except FramingError as e:
            self._raise(["the logon record does not follow its layout: %s" % e, "  " + msg.describe(200)])
        self.log("logon of %r, chair %d" % (logon.user, logon.chair))
        reply = M.LogonReply(status, list(entries), value, block1, block2)
        self.send(M.build_logon_reply(reply), compress=compress)
        return logon
