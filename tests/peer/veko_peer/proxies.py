"""The connect path's scenarios: the client reaches the peer directly, through
real proxies, through the peer's own SOCKS responder and through the HTTP
relay, and reports every failure.

Real proxies (Debian's danted, microsocks and tinyproxy) are started on free
loopback ports with their configuration files in a folder of the build tree
and stopped by their pid. The peer adds what no real proxy here serves:

    SocksResponder   SOCKS4a and SOCKS5 with a domain name, answering with an
                     IPv6 or a domain bound address; it checks each request
                     byte for byte and then relays to the target it names
    HttpRelay        the relay server of the HTTP tunnel: the GET answered
                     (100 blocks, 302 redirects with Location and
                     Redirect-Route, 200 with SERIALNO), the POST paired by
                     its serial; POST body -> game side, game side -> GET body

The client program (platform/net/tests/proxy_cases_wine.cpp) reads what to
do from its environment: VEKO_CONNECT (host:port), VEKO_PROXY_VALUES (the
registry values it writes), VEKO_EXPECT ("connect" or the error it must
report), VEKO_EXPECT_BOX (the string id of the box it must show, 0 none),
VEKO_WAIT_SECONDS, VEKO_PRESSES, VEKO_TUNNEL, VEKO_CLOSE_AFTER_MS,
VEKO_STAY_MS (after a failed connect the program writes the file
"connect-ended" into its folder and pumps on that long at most, until the
peer writes "peer-done" there).

    python3 -m veko_peer.proxies CASE --program client.exe --runner wine-run --workdir DIR
"""

import argparse
import os
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import threading
import time
from dataclasses import dataclass, field

from . import messages as M
from .connection import CONNECT_TIMEOUT, STEP, DATA, ECHO, expect_step, expect_echo
from .scenario import Peer, ScenarioError
from .wire import Message, REPLY_BIT

PM_REAL_PORT = M.PM_REAL_PORT
RELAY_HOST = "127.0.0.2"     # the relay: another loopback address (see HttpRelay)
LOOPBACK = "127.0.0.1"
GAME_NAME = "game.veko.test"  # a name only the peer's SOCKS responder knows
UNKNOWN_HOST = "nosuch..invalid"  # refused by the resolver without a query
ENDED_FILE = "connect-ended"      # the client has ended its connect (see VEKO_STAY_MS)
DONE_FILE = "peer-done"           # the peer has seen what it waited for

# Resource strings of the errors (res/platform/ids.h).
IDS = {0: 0, 10060: 0, 10201: 29904, 10202: 29905, 11001: 29909, 10061: 29901}


def free_port(host=LOOPBACK):
    with socket.socket() as s:
        s.bind((host, 0))
        return s.getsockname()[1]


def wait_listening(host, port, proc, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            return False
        try:
            with socket.create_connection((host, port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.05)
    return False


class RealProxy:
    """One real proxy on a free port of 127.0.0.1, its files in folder."""

    def __init__(self, kind, folder, user=None, password=None, connect_ports=None):
        self.kind, self.folder = kind, folder
        self.host, self.port = LOOPBACK, free_port()
        os.makedirs(folder, exist_ok=True)
        log = os.path.join(folder, kind + ".log")
        if kind == "dante":
            conf = os.path.join(folder, "danted.conf")
            with open(conf, "w") as f:
                f.write("logoutput: %s\n" % log)
                f.write("internal: %s port = %d\nexternal: %s\n" % (self.host, self.port, LOOPBACK))
                f.write("socksmethod: none\nclientmethod: none\n")
                f.write("user.privileged: root\nuser.unprivileged: nobody\n")
                f.write("client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n")
                f.write("socks pass { from: 127.0.0.0/8 to: 127.0.0.0/8 protocol: tcp }\n")
            cmd = ["danted", "-f", conf, "-p", os.path.join(folder, "danted.pid")]
        elif kind == "microsocks":
            cmd = ["microsocks", "-i", self.host, "-p", str(self.port), "-u", user, "-P", password]
        elif kind == "tinyproxy":
            conf = os.path.join(folder, "tinyproxy.conf")
            with open(conf, "w") as f:
                f.write("Port %d\nListen %s\nTimeout 60\nMaxClients 20\n" % (self.port, self.host))
                f.write('LogFile "%s"\nLogLevel Info\nPidFile "%s"\n' % (log, os.path.join(folder, "tinyproxy.pid")))
                f.write("DisableViaHeader Yes\n")
                if user:
                    f.write("BasicAuth %s %s\n" % (user, password))
                for p in connect_ports or ():
                    f.write("ConnectPort %d\n" % p)
            cmd = ["tinyproxy", "-d", "-c", conf]
        else:
            raise ValueError(kind)
        self.out = open(os.path.join(folder, kind + ".out"), "wb")
        self.proc = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=self.out, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        if not wait_listening(self.host, self.port, self.proc):
            self.stop()
            raise ScenarioError("%s did not start on %s:%d (see %s)" % (kind, self.host, self.port, folder))

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.out.close()


def _pipe(a, b):
    """Copies a -> b until a ends, then shuts b's sending side."""
    try:
        while True:
            data = a.recv(65536)
            if not data:
                break
            b.sendall(data)
    except OSError:
        pass
    try:
        b.shutdown(socket.SHUT_WR)
    except OSError:
        pass


def _relay_both(x, y):
    t = threading.Thread(target=_pipe, args=(y, x), daemon=True)
    t.start()
    _pipe(x, y)
    t.join(timeout=30)
    for s in (x, y):
        try:
            s.close()
        except OSError:
            pass


def _read_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise ScenarioError("the client closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return data


def _read_to_nul(sock, limit=512):
    data = b""
    while not data.endswith(b"\0"):
        if len(data) > limit:
            raise ScenarioError("no NUL within %d bytes" % limit)
        data += _read_exact(sock, 1)
    return data[:-1]


class SocksResponder:
    """A SOCKS server for one client: checks the request byte for byte,
    answers as told and relays to the target. `names` maps host names to
    addresses; `bound` is the type of the bound address of a SOCKS5 reply
    ("ipv4", "ipv6" or "domain"); `silent` accepts and never answers."""

    def __init__(self, names=None, bound="ipv4", silent=False, method=0x00):
        self.names = dict(names or {})
        self.bound, self.silent, self.method = bound, silent, method
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((LOOPBACK, 0))
        self.listener.listen(1)
        self.host, self.port = self.listener.getsockname()
        self.requests = []       # (version, user id or None, host, port)
        self.errors = []
        self.connected = threading.Event()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        self.listener.settimeout(CONNECT_TIMEOUT)
        try:
            conn, _ = self.listener.accept()
        except OSError:
            return
        finally:
            self.listener.close()
        self.connected.set()
        conn.settimeout(30)
        try:
            if self.silent:
                while conn.recv(1024):
                    pass
                return
            version = _read_exact(conn, 1)[0]
            target = self._socks4(conn) if version == 4 else self._socks5(conn) if version == 5 else None
            if target is None:
                if version not in (4, 5):
                    self.errors.append("the request starts with version %d" % version)
                conn.close()
                return
            up = socket.create_connection(target, timeout=10)
            up.settimeout(None)
            conn.settimeout(None)
            _relay_both(conn, up)
        except (OSError, ScenarioError) as e:
            self.errors.append("SOCKS responder: %s" % e)
            conn.close()

    def _target(self, host, port):
        address = self.names.get(host, host)
        return address, port

    def _socks4(self, conn):
        cmd, port = struct.unpack(">BH", _read_exact(conn, 3))
        ip = _read_exact(conn, 4)
        user = _read_to_nul(conn).decode("latin-1")
        if ip[:3] == b"\0\0\0" and ip[3] != 0:
            host = _read_to_nul(conn).decode("latin-1")
            if ip != b"\0\0\0\1":
                self.errors.append("SOCKS4a address %s, not 0.0.0.1" % ip.hex())
        else:
            host = socket.inet_ntoa(ip)
        self.requests.append((4, user, host, port))
        if cmd != 1:
            self.errors.append("SOCKS4 command %d, not CONNECT" % cmd)
        conn.sendall(b"\0\x5a" + struct.pack(">H", port) + b"\x7f\0\0\1")
        return self._target(host, port)

    def _socks5(self, conn):
        n = _read_exact(conn, 1)[0]
        methods = _read_exact(conn, n)
        if methods != b"\x00\x02":
            self.errors.append("SOCKS5 methods offered %s, not 00 02" % methods.hex())
        conn.sendall(bytes([5, self.method]))
        if self.method == 0xFF:
            return None
        head = _read_exact(conn, 4)
        if head[:3] != b"\x05\x01\x00":
            self.errors.append("SOCKS5 request starts %s" % head.hex())
        if head[3] == 1:
            host = socket.inet_ntoa(_read_exact(conn, 4))
        elif head[3] == 3:
            host = _read_exact(conn, _read_exact(conn, 1)[0]).decode("latin-1")
        else:
            self.errors.append("SOCKS5 address type %d" % head[3])
            return None
        port = struct.unpack(">H", _read_exact(conn, 2))[0]
        self.requests.append((5, None, host, port))
        if self.bound == "ipv6":
            reply = b"\x05\x00\x00\x04" + socket.inet_pton(socket.AF_INET6, "::1")
        elif self.bound == "domain":
            name = b"bound.veko.test"
            reply = b"\x05\x00\x00\x03" + bytes([len(name)]) + name
        else:
            reply = b"\x05\x00\x00\x01\x7f\x00\x00\x01"
        conn.sendall(reply + struct.pack(">H", 40000))
        return self._target(host, port)

    def close(self):
        try:
            self.listener.close()
        except OSError:
            pass


def _read_http_header(conn, limit=8192):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(1)
        if not chunk:
            raise ScenarioError("the request ended inside its header: %r" % data[:200])
        data += chunk
        if len(data) > limit:
            raise ScenarioError("a request header over %d bytes" % limit)
    return data.decode("latin-1")


def _headers(text):
    lines = text.split("\r\n")
    out = {}
    for line in lines[1:]:
        if ":" in line:
            k, v = line.split(":", 1)
            out.setdefault(k.strip().lower(), v.strip())
    return lines[0], out


@dataclass
class RelayStep:
    """How the relay answers one GET: a redirect ("302") or the session
    ("200", after `continues` blocks of 100); a header of `pad` bytes more."""
    status: str
    continues: int = 0
    pad: int = 0


class HttpRelay:
    """The tunnel's relay server on RELAY_HOST: answers GETs by the script,
    pairs the POST by its serial, and carries the bytes between the client
    and the game side named by the GET's SERVERIP and SERVERPORT.

    It listens on 127.0.0.2 so that a proxy on 127.0.0.1 forwards the
    client's origin-form requests to it by their Host header: tinyproxy
    refuses that when the Host is its own listening address."""

    def __init__(self, script, serial="S-4711", auth=None):
        self.script = list(script)
        self.serial, self.auth = serial, auth
        self.listener = socket.socket()
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((RELAY_HOST, 0))
        self.listener.listen(8)
        self.host, self.port = self.listener.getsockname()
        self.host_text = self.host if self.port == 80 else "%s:%d" % (self.host, self.port)
        self.gets = []           # (request line, headers) of every GET
        self.posts = []
        self.errors = []
        self._game = None
        self._get_conn = None
        self._lock = threading.Lock()
        self._done = threading.Event()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _serve(self):
        self.listener.settimeout(CONNECT_TIMEOUT)
        while not self._done.is_set():
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._handle, args=(conn,), daemon=True).start()

    def _check(self, ok, what):
        if not ok:
            self.errors.append(what)
        return ok

    def _handle(self, conn):
        conn.settimeout(30)
        try:
            text = _read_http_header(conn)
            line, h = _headers(text)
            if line.startswith("GET "):
                self._get(conn, line, h)
            elif line.startswith("POST "):
                self._post(conn, line, h)
            else:
                self.errors.append("relay: unexpected request %r" % line)
                conn.close()
        except (OSError, ScenarioError) as e:
            self.errors.append("relay: %s" % e)
            conn.close()

    def _common(self, h, what):
        self._check(h.get("useragent") == "QMHTTPCLIENT", "%s: USERAGENT %r" % (what, h.get("useragent")))
        self._check(h.get("host") == self.host_text, "%s: Host %r, not %r" % (what, h.get("host"), self.host_text))
        if self.auth is not None:
            self._check(h.get("proxy-authorization") == self.auth or "proxy-authorization" not in h,
                        "%s: Proxy-Authorization %r" % (what, h.get("proxy-authorization")))

    def _get(self, conn, line, h):
        with self._lock:
            n = len(self.gets)
            self.gets.append((line, h))
        self._common(h, "GET %d" % n)
        prefix = "GET /default.asp?SERIALNO=&METHOD=CONNECT&USERID=&SERVERIP="
        if not self._check(line.startswith(prefix) and line.endswith(" HTTP/1.0"), "GET line %r" % line):
            conn.close()
            return
        query = dict(kv.split("=", 1) for kv in line.split(" ")[1].split("?", 1)[1].split("&"))
        ip = struct.pack("<I", int(query["SERVERIP"]))
        port = struct.unpack(">H", struct.pack("<H", int(query["SERVERPORT"])))[0]
        if n > 0:
            want = "hop%d" % n
            self._check(h.get("redirect-route") == want,
                        "GET %d: Redirect-Route %r, not %r" % (n, h.get("redirect-route"), want))
        step = self.script[n] if n < len(self.script) else RelayStep("404")
        pad = "X-Pad: %s\r\n" % ("p" * step.pad) if step.pad else ""
        if step.status == "302":
            conn.sendall(("HTTP/1.0 302 Moved\r\nLocation: %s:%d\r\nRedirect-Route: hop%d\r\n%s\r\n"
                          % (self.host, self.port, n + 1, pad)).encode())
            conn.close()
            return
        if step.status != "200":
            conn.sendall(("HTTP/1.0 %s Nothing\r\n\r\n" % step.status).encode())
            conn.close()
            return
        for _ in range(step.continues):
            conn.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
            time.sleep(0.05)
        game = socket.create_connection((socket.inet_ntoa(ip), port), timeout=10)
        conn.sendall(("HTTP/1.0 200 OK\r\nSERIALNO: %s\r\n%sContent-Type: application/octet-stream\r\n\r\n"
                      % (self.serial, pad)).encode())
        with self._lock:
            self._game, self._get_conn = game, conn
        game.settimeout(None)
        conn.settimeout(None)
        # Game side -> GET body; the game side's close ends the GET.
        _pipe(game, conn)
        try:
            conn.close()
        except OSError:
            pass

    def _post(self, conn, line, h):
        self.posts.append((line, h))
        self._common(h, "POST")
        self._check(line == "POST /default.asp HTTP/1.0", "POST line %r" % line)
        self._check(h.get("method") == "SEND", "POST METHOD %r" % h.get("method"))
        self._check(h.get("content-length") == str(0x40000000), "POST Content-Length %r" % h.get("content-length"))
        self._check(h.get("serialno") == self.serial, "POST SERIALNO %r, not %r" % (h.get("serialno"), self.serial))
        deadline = time.monotonic() + 10
        while self._game is None and time.monotonic() < deadline:
            time.sleep(0.02)
        if not self._check(self._game is not None, "POST before a session"):
            conn.close()
            return
        conn.settimeout(None)
        # POST body -> game side; the client's close ends the game side.
        _pipe(conn, self._game)
        try:
            self._game.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        conn.close()

    def close(self):
        self._done.set()
        for s in (self.listener, self._game, self._get_conn):
            if s is not None:
                try:
                    s.close()
                except OSError:
                    pass


class HangingListener:
    """A loopback listener whose accept queue is full: a connect to it waits.
    `release` accepts the queue; the connections that reach it afterwards
    and were not made here are the client's."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind((LOOPBACK, 0))
        self.listener.listen(0)
        self.host, self.port = self.listener.getsockname()
        self.fill = []
        for _ in range(2):
            s = socket.socket()
            s.setblocking(False)
            try:
                s.connect((self.host, self.port))
            except BlockingIOError:
                pass
            self.fill.append(s)
        time.sleep(0.2)

    def client_connections(self, timeout):
        """Accepts for timeout seconds; returns the client's connections
        (those not made by the filler sockets)."""
        own = set()
        for s in self.fill:
            try:
                own.add(s.getsockname())
            except OSError:
                pass
        theirs = []
        self.listener.settimeout(0.2)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                conn, addr = self.listener.accept()
            except socket.timeout:
                if theirs:
                    break
                continue
            if addr in own:
                conn.close()
            else:
                theirs.append(conn)
        return theirs

    def close(self):
        for s in self.fill + [self.listener]:
            try:
                s.close()
            except OSError:
                pass


# -- scenarios ------------------------------------------------------------------

@dataclass
class Run:
    """What one scenario sets up for the client, and checks afterwards."""
    peer: Peer = None
    connect: str = ""
    values: dict = field(default_factory=dict)
    expect: str = "connect"
    box: int = 0
    wait_seconds: int = 0
    presses: str = ""
    tunnel: bool = False
    close_after_ms: int = 0
    stay_ms: int = 0              # the client pumps this long after a failed connect
    program_dir: str = ""
    lang_ini: str = ""            # a LangRsc.ini beside the program's folder
    real_port: int = 0            # the peer sees PM_REAL_PORT with it first
    helpers: list = field(default_factory=list)
    checks: list = field(default_factory=list)   # callables run after the client's side
    side: object = None           # the peer's side when it is not the logon

    def env(self):
        out = {"VEKO_CONNECT": self.connect, "VEKO_EXPECT": self.expect, "VEKO_EXPECT_BOX": str(self.box),
               "VEKO_PROXY_VALUES": ";".join("%s=%s" % kv for kv in self.values.items())}
        if self.wait_seconds:
            out["VEKO_WAIT_SECONDS"] = str(self.wait_seconds)
        if self.presses:
            out["VEKO_PRESSES"] = self.presses
        if self.tunnel:
            out["VEKO_TUNNEL"] = "1"
        if self.close_after_ms:
            out["VEKO_CLOSE_AFTER_MS"] = str(self.close_after_ms)
        if self.stay_ms:
            out["VEKO_STAY_MS"] = str(self.stay_ms)
        return out


def socks(server, port, version, user=None, password=None):
    v = {"ProxyEnable": "d:1", "SocksServer": "s:" + server, "SocksPort": "d:%d" % port,
         "SocksVersion": "d:%d" % version}
    if user is not None:
        v["UserName"] = "s:" + user
        v["Password"] = "s:" + password
    return v


def tunnel_values(relay, proxy=None, user=None, password=None):
    v = {"ProxyEnable": "d:1", "SocksServer": "s:unused", "SocksPort": "d:1", "SocksVersion": "d:1",
         "HttpProxyType": "d:%d" % (2 if proxy else 0), "TransServer": "s:" + relay.host,
         "TransServerPort": "d:%d" % relay.port}
    if proxy:
        v["HttpProxyServer"] = "s:" + proxy.host
        v["HttpProxyPort"] = "d:%d" % proxy.port
    if user is not None:
        v["HttpProxyUser"] = "s:" + user
        v["HttpProxyPass"] = "s:" + password
    return v


def logon_side(run):
    """The peer's side of a connect that succeeds: the logon exchange, one
    message each way, the client's close."""
    peer = run.peer
    peer.accept(CONNECT_TIMEOUT)
    if run.real_port:
        msg = peer.expect(PM_REAL_PORT, timeout=15, strict=True)
        if msg.body != struct.pack("<II", run.real_port, 0):
            raise ScenarioError("PM_REAL_PORT carries %s, not port %d" % (msg.body.hex(" "), run.real_port))
    logon = peer.logon([M.LogonEntry("alice", "Alice")])
    if logon.user != "alice":
        raise ScenarioError("the logon names %r" % logon.user)
    data = Message(DATA, b"through " + run.connect.encode() + bytes(range(256)) * 8)
    peer.send(data)
    expect_echo(peer, data)
    expect_step(peer, 1)
    peer.expect_close(timeout=15)


def no_side(run):
    pass


def _game_peer(run):
    run.peer = Peer(log=run.log)
    return run.peer


def case_direct(run, folder):
    peer = _game_peer(run)
    run.connect = "%s:%d" % (LOOPBACK, peer.port)


def case_dante_socks4(run, folder):
    peer = _game_peer(run)
    proxy = RealProxy("dante", folder)
    run.helpers.append(proxy)
    run.connect = "%s:%d" % (LOOPBACK, peer.port)
    run.values = socks(proxy.host, proxy.port, 4)


def case_dante_socks5(run, folder):
    peer = _game_peer(run)
    proxy = RealProxy("dante", folder)
    run.helpers.append(proxy)
    run.connect = "%s:%d" % (LOOPBACK, peer.port)
    # Credentials are stored, but dante picks "none": no authentication record.
    run.values = socks(proxy.host, proxy.port, 5, "unused", "unused")


def case_dante_refused(run, folder):
    proxy = RealProxy("dante", folder)
    run.helpers.append(proxy)
    run.connect = "%s:%d" % (LOOPBACK, free_port())   # nothing listens there
    run.values = socks(proxy.host, proxy.port, 5)
    run.expect, run.box, run.side = "10202", IDS[10202], no_side


def _microsocks(run, folder, password):
    peer = _game_peer(run)
    proxy = RealProxy("microsocks", folder, user="veko", password="s3cret")
    run.helpers.append(proxy)
    run.connect = "%s:%d" % (LOOPBACK, peer.port)
    run.values = socks(proxy.host, proxy.port, 5, "veko", password)


def case_microsocks_auth(run, folder):
    _microsocks(run, folder, "s3cret")


def case_microsocks_wrong(run, folder):
    _microsocks(run, folder, "wrong")
    run.expect, run.box, run.side = "10202", IDS[10202], no_side


def _responder(run, version, bound="ipv4"):
    peer = _game_peer(run)
    responder = SocksResponder(names={GAME_NAME: LOOPBACK}, bound=bound)
    run.helpers.append(responder)
    run.connect = "%s:%d" % (GAME_NAME, peer.port)
    run.values = socks(responder.host, responder.port, version)

    def check():
        if responder.errors:
            raise ScenarioError("; ".join(responder.errors))
        if not responder.requests:
            raise ScenarioError("the responder saw no request")
        ver, user, host, port = responder.requests[0]
        if (ver, host, port) != (version, GAME_NAME, peer.port):
            raise ScenarioError("the responder saw %r" % (responder.requests[0],))
        if version == 4 and not user:
            raise ScenarioError("the SOCKS4a request carries no login name")
    run.checks.append(check)
    return responder


def case_socks4a(run, folder):
    _responder(run, 4)


def case_socks5_domain_ipv6(run, folder):
    _responder(run, 5, bound="ipv6")


def case_socks5_domain_bound(run, folder):
    _responder(run, 5, bound="domain")


def case_socks_silent(run, folder):
    """A proxy that never answers: the question, declined."""
    responder = SocksResponder(silent=True)
    run.helpers.append(responder)
    run.connect = "%s:%d" % (LOOPBACK, 9)
    run.values = socks(responder.host, responder.port, 5)
    run.expect, run.box, run.side = "10060", 0, no_side
    run.wait_seconds, run.presses = 1, "1"


def case_p80port(run, folder):
    """[P80Port] maps the asked port to the peer's; through SOCKS the
    request names the mapped port."""
    peer = _game_peer(run)
    asked = free_port()
    responder = SocksResponder(names={GAME_NAME: LOOPBACK})
    run.helpers.append(responder)
    run.connect = "%s:%d" % (GAME_NAME, asked)
    run.values = socks(responder.host, responder.port, 5)
    run.lang_ini = "[P80Port]\r\n%d=%d\r\n" % (asked, peer.port)
    run.real_port = asked

    def check():
        if responder.errors or not responder.requests or responder.requests[0][3] != peer.port:
            raise ScenarioError("the responder saw %r %s" % (responder.requests, responder.errors))
    run.checks.append(check)


def case_http_settings_direct(run, folder):
    """SocksVersion 1: no SOCKS, straight to the game server."""
    peer = _game_peer(run)
    run.connect = "%s:%d" % (LOOPBACK, peer.port)
    run.values = socks(LOOPBACK, free_port(), 1)


def case_http_settings_failed(run, folder):
    """SocksVersion 1 and a direct connect that fails: reported as the proxy's."""
    run.connect = "%s:%d" % (LOOPBACK, free_port())
    run.values = socks(LOOPBACK, free_port(), 1)
    run.expect, run.box, run.side = "10201", IDS[10201], no_side


def case_proxy_unreachable(run, folder):
    run.connect = "%s:%d" % (LOOPBACK, free_port())
    run.values = socks(LOOPBACK, free_port(), 5)
    run.expect, run.box, run.side = "10201", IDS[10201], no_side


def case_unknown_host(run, folder):
    run.connect = "%s:%d" % (UNKNOWN_HOST, 9)
    run.expect, run.box, run.side = "11001", IDS[11001], no_side


def _hanging(run):
    """A connect that hangs until the client has given it up; then the
    listener's queue is freed, the worker's connect ends and the worker must
    close that socket itself. The client program tells that it has given up
    by a file ENDED_FILE in its folder and pumps on until DONE_FILE is there."""
    hang = HangingListener()
    run.helpers.append(hang)
    run.connect = "%s:%d" % (hang.host, hang.port)
    run.stay_ms = 60000

    def worker_closes_its_own(run):
        ended = os.path.join(run.program_dir, ENDED_FILE)
        deadline = time.monotonic() + CONNECT_TIMEOUT
        while not os.path.exists(ended):
            if time.monotonic() > deadline:
                raise ScenarioError("the client did not end its connect within %.0f s" % CONNECT_TIMEOUT)
            time.sleep(0.1)
        try:
            conns = hang.client_connections(timeout=20)
            if not conns:
                raise ScenarioError("the given-up connect never reached the listener")
            for c in conns:
                c.settimeout(5)
                try:
                    data = c.recv(16)
                except OSError as e:
                    raise ScenarioError("the given-up connection was not closed: %s" % e)
                if data:
                    raise ScenarioError("the given-up connection sent %r" % data)
                c.close()
        finally:
            open(os.path.join(run.program_dir, DONE_FILE), "w").close()
    run.side = worker_closes_its_own


def case_connect_hangs(run, folder):
    """The keep-waiting question, declined: 10060 and no error box; the
    worker closes its own socket when its connect ends."""
    _hanging(run)
    run.expect, run.box = "10060", 0
    run.wait_seconds, run.presses = 1, "1"


def case_close_in_connect(run, folder):
    _hanging(run)
    run.expect, run.box = "closed", 0
    run.close_after_ms = 1000


def _tinyproxy_relay(run, folder, user=None, password=None, given=None):
    peer = _game_peer(run)
    # CONNECT only to 443: the client's CONNECT to the game port is refused
    # and it falls back to the relay through the proxy.
    proxy = RealProxy("tinyproxy", folder, user=user, password=password, connect_ports=[443])
    run.helpers.append(proxy)
    relay = HttpRelay([RelayStep("200", continues=1)])
    run.helpers.append(relay)
    run.connect = "%s:%d" % (LOOPBACK, peer.port)
    run.values = tunnel_values(relay, proxy, *(given or (user, password)) if user else ())
    run.tunnel = True
    return relay


def _relay_checks(run, relay, gets):
    def check():
        if relay.errors:
            raise ScenarioError("; ".join(relay.errors))
        if len(relay.gets) != gets or len(relay.posts) != 1:
            raise ScenarioError("the relay saw %d GETs (not %d) and %d POSTs" % (len(relay.gets), gets, len(relay.posts)))
    run.checks.append(check)


def case_relay(run, folder, redirects=0, variant=""):
    peer = _game_peer(run)
    script = [RelayStep("302")] * redirects + [RelayStep("200", continues=2)]
    if variant == "long_header":
        script = [RelayStep("200", pad=1100)]
    relay = HttpRelay(script)
    run.helpers.append(relay)
    run.connect = "%s:%d" % (LOOPBACK, peer.port)
    run.values = tunnel_values(relay)
    run.tunnel = True
    if redirects > 3 or variant:
        run.expect, run.box, run.side = "10202", IDS[10202], no_side
    else:
        _relay_checks(run, relay, redirects + 1)


def case_relay_redirects(run, folder):
    case_relay(run, folder, redirects=3)


def case_relay_four_redirects(run, folder):
    case_relay(run, folder, redirects=4)


def case_relay_long_header(run, folder):
    case_relay(run, folder, variant="long_header")


def case_relay_via_tinyproxy(run, folder):
    relay = _tinyproxy_relay(run, folder)
    _relay_checks(run, relay, 1)


def _tinyproxy_connect(run, folder, user=None, password=None, given=None):
    peer = _game_peer(run)
    proxy = RealProxy("tinyproxy", folder, user=user, password=password)
    run.helpers.append(proxy)
    # The relay is named but never reached: CONNECT carries the connection.
    relay = HttpRelay([])
    run.helpers.append(relay)
    run.connect = "%s:%d" % (LOOPBACK, peer.port)
    run.values = tunnel_values(relay, proxy, *(given or (user, password))) if user else tunnel_values(relay, proxy)
    run.tunnel = True
    return relay


def case_tinyproxy_connect(run, folder):
    relay = _tinyproxy_connect(run, folder)

    def check():
        if relay.gets:
            raise ScenarioError("the relay was asked although CONNECT succeeded")
    run.checks.append(check)


def case_tinyproxy_auth(run, folder):
    _tinyproxy_connect(run, folder, "veko", "s3cret")


def case_tinyproxy_wrong(run, folder):
    _tinyproxy_connect(run, folder, "veko", "s3cret", given=("veko", "wrong"))
    run.expect, run.box, run.side = "10202", IDS[10202], no_side


CASES = {
    "direct": case_direct,
    "dante_socks4": case_dante_socks4,
    "dante_socks5": case_dante_socks5,
    "dante_refused": case_dante_refused,
    "microsocks_auth": case_microsocks_auth,
    "microsocks_wrong": case_microsocks_wrong,
    "socks4a": case_socks4a,
    "socks5_domain_ipv6": case_socks5_domain_ipv6,
    "socks5_domain_bound": case_socks5_domain_bound,
    "socks_silent": case_socks_silent,
    "p80port": case_p80port,
    "http_settings_direct": case_http_settings_direct,
    "http_settings_failed": case_http_settings_failed,
    "proxy_unreachable": case_proxy_unreachable,
    "unknown_host": case_unknown_host,
    "connect_hangs": case_connect_hangs,
    "close_in_connect": case_close_in_connect,
    "relay": case_relay,
    "relay_redirects": case_relay_redirects,
    "relay_four_redirects": case_relay_four_redirects,
    "relay_long_header": case_relay_long_header,
    "relay_via_tinyproxy": case_relay_via_tinyproxy,
    "tinyproxy_connect": case_tinyproxy_connect,
    "tinyproxy_auth": case_tinyproxy_auth,
    "tinyproxy_wrong": case_tinyproxy_wrong,
}


# -- driver ---------------------------------------------------------------------

def run(name, program, runner, workdir, log=print, wait=120.0):
    """Runs one scenario against the program; returns a list of failures."""
    lines = []
    r = Run()
    r.log = lines.append
    folder = os.path.join(workdir, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    failures = []
    proc = None
    try:
        CASES[name](r, folder)
        # The program runs from a folder of its own: the language file
        # beside it is looked up in the Share folder next to that.
        game = r.program_dir = os.path.join(folder, "game")
        os.makedirs(game)
        program = shutil.copy(program, os.path.join(game, os.path.basename(program)))
        if r.lang_ini:
            os.makedirs(os.path.join(folder, "Share"))
            with open(os.path.join(folder, "Share", "LangRsc.ini"), "w", newline="") as f:
                f.write(r.lang_ini)
        env = dict(os.environ)
        env.update(r.env())
        out_path = os.path.join(folder, "client.out")
        with open(out_path, "wb") as out:
            proc = subprocess.Popen(runner + [program, "--gtest_filter=ProxyCase.connect"],
                                    stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                    cwd=game, env=env, start_new_session=True)
            try:
                (r.side or logon_side)(r)
            except ScenarioError as e:
                failures.append("peer: %s" % e)
            try:
                code = proc.wait(timeout=wait)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                code = proc.wait()
                failures.append("the client program did not end within %.0f s" % wait)
        if code != 0:
            failures.append("the client program ended with %d" % code)
        for check in r.checks:
            try:
                check()
            except ScenarioError as e:
                failures.append("after the client: %s" % e)
        with open(out_path, "rb") as f:
            log("client program output:\n" + f.read().decode("utf-8", "replace"))
        log("peer transcript:\n" + "\n".join(lines))
    except ScenarioError as e:
        failures.append("set-up: %s" % e)
    finally:
        if r.peer is not None:
            r.peer.close()
        for h in reversed(r.helpers):
            h.stop() if isinstance(h, RealProxy) else h.close()
    return failures


def main(argv=None):
    ap = argparse.ArgumentParser(prog="python3 -m veko_peer.proxies", description=__doc__.splitlines()[0])
    ap.add_argument("case", help=", ".join(sorted(CASES)))
    ap.add_argument("--program", required=True, help="the client test program")
    ap.add_argument("--runner", default="", help="program that runs it (the Wine runner)")
    ap.add_argument("--workdir", required=True, help="folder for the proxies' files and the program's copy")
    args = ap.parse_args(argv)
    if args.case not in CASES:
        print("no scenario %r" % args.case, file=sys.stderr)
        return 2
    runner = [args.runner] if args.runner else []
    failures = run(args.case, os.path.abspath(args.program), runner, os.path.abspath(args.workdir))
    for f in failures:
        print("FAILED: %s" % f)
    print("%s: %s" % (args.case, "failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
