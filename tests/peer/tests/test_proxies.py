import socket
import struct
import threading
import unittest

from veko_peer import proxies as P


class EchoServer:
    """A target that echoes what it gets, upper-cased."""

    def __init__(self):
        self.listener = socket.socket()
        self.listener.bind((P.LOOPBACK, 0))
        self.listener.listen(2)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        self.listener.settimeout(10)
        try:
            conn, _ = self.listener.accept()
        except OSError:
            return
        with conn:
            while True:
                data = conn.recv(1024)
                if not data:
                    break
                conn.sendall(data.upper())

    def close(self):
        self.listener.close()


def read_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise AssertionError("closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return data


class SocksResponderTest(unittest.TestCase):
    def setUp(self):
        self.target = EchoServer()
        self.addCleanup(self.target.close)

    def connect(self, responder):
        self.addCleanup(responder.close)
        s = socket.create_connection((responder.host, responder.port), timeout=10)
        self.addCleanup(s.close)
        return s

    def test_socks4a_request_is_read_and_relayed(self):
        r = P.SocksResponder(names={"game.test": P.LOOPBACK})
        s = self.connect(r)
        s.sendall(b"\x04\x01" + struct.pack(">H", self.target.port) + b"\0\0\0\1bob\0game.test\0")
        reply = read_exact(s, 8)
        self.assertEqual(reply[1], 0x5A)
        s.sendall(b"ping")
        self.assertEqual(read_exact(s, 4), b"PING")
        self.assertEqual(r.requests, [(4, "bob", "game.test", self.target.port)])
        self.assertEqual(r.errors, [])

    def test_socks5_domain_answers_with_the_bound_address_type_asked(self):
        for bound, size in (("ipv4", 10), ("ipv6", 22), ("domain", 4 + 1 + 15 + 2)):
            with self.subTest(bound=bound):
                target = EchoServer()
                self.addCleanup(target.close)
                r = P.SocksResponder(names={"game.test": P.LOOPBACK}, bound=bound)
                s = self.connect(r)
                s.sendall(b"\x05\x02\x00\x02")
                self.assertEqual(read_exact(s, 2), b"\x05\x00")
                s.sendall(b"\x05\x01\x00\x03\x09game.test" + struct.pack(">H", target.port))
                reply = read_exact(s, size)
                self.assertEqual(reply[:2], b"\x05\x00")
                s.sendall(b"after")
                self.assertEqual(read_exact(s, 5), b"AFTER")   # nothing of the reply left over
                self.assertEqual(r.requests, [(5, None, "game.test", target.port)])

    def test_offers_other_than_both_methods_are_noted(self):
        r = P.SocksResponder(method=0xFF)
        s = self.connect(r)
        s.sendall(b"\x05\x01\x00")
        self.assertEqual(read_exact(s, 2), b"\x05\xff")
        s.close()
        r._thread.join(5)
        self.assertTrue(any("methods" in e for e in r.errors), r.errors)


def get_text(relay, server_port, redirect=None):
    ip = struct.unpack("<I", socket.inet_aton(P.LOOPBACK))[0]
    port_field = struct.unpack("<H", struct.pack(">H", server_port))[0]
    text = ("GET /default.asp?SERIALNO=&METHOD=CONNECT&USERID=&SERVERIP=%u&SERVERPORT=%d HTTP/1.0\r\n"
            "USERAGENT: QMHTTPCLIENT\r\nHost: %s\r\n" % (ip, port_field, relay.host_text))
    if redirect:
        text += "Redirect-Route: %s\r\n" % redirect
    return (text + "\r\n").encode()


def read_header(s):
    data = b""
    while b"\r\n\r\n" not in data:
        data += read_exact(s, 1)
    return data.decode()


class HttpRelayTest(unittest.TestCase):
    def test_redirects_then_a_session_carried_both_ways(self):
        target = EchoServer()
        self.addCleanup(target.close)
        relay = P.HttpRelay([P.RelayStep("302"), P.RelayStep("200", continues=2)], serial="S9")
        self.addCleanup(relay.close)
        g = socket.create_connection((relay.host, relay.port), timeout=10)
        g.sendall(get_text(relay, target.port))
        head = read_header(g)
        self.assertIn("302", head.splitlines()[0])
        self.assertIn("Location: %s:%d" % (relay.host, relay.port), head)
        self.assertIn("Redirect-Route: hop1", head)
        g.close()
        g = socket.create_connection((relay.host, relay.port), timeout=10)
        self.addCleanup(g.close)
        g.sendall(get_text(relay, target.port, redirect="hop1"))
        self.assertIn(" 100 ", read_header(g))
        self.assertIn(" 100 ", read_header(g))
        head = read_header(g)
        self.assertIn(" 200 ", head)
        self.assertIn("SERIALNO: S9", head)
        p = socket.create_connection((relay.host, relay.port), timeout=10)
        self.addCleanup(p.close)
        p.sendall(("POST /default.asp HTTP/1.0\r\nUSERAGENT: QMHTTPCLIENT\r\nMETHOD: SEND\r\nSERIALNO: S9\r\n"
                   "Host: %s\r\nContent-Length: 1073741824\r\n\r\n" % relay.host_text).encode())
        p.sendall(b"upstream")
        self.assertEqual(read_exact(g, 8), b"UPSTREAM")
        self.assertEqual(relay.errors, [])

    def test_a_request_off_its_text_is_noted(self):
        relay = P.HttpRelay([P.RelayStep("200")])
        self.addCleanup(relay.close)
        g = socket.create_connection((relay.host, relay.port), timeout=10)
        self.addCleanup(g.close)
        g.sendall(b"GET /other HTTP/1.0\r\nHost: x\r\n\r\n")
        g.settimeout(5)
        self.assertEqual(g.recv(100), b"")
        self.assertTrue(any("GET line" in e for e in relay.errors), relay.errors)
        self.assertTrue(any("Host" in e for e in relay.errors), relay.errors)


if __name__ == "__main__":
    unittest.main()
