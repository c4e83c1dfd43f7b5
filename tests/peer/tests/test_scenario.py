import socket
import threading
import unittest

from veko_peer import messages as M
from veko_peer.scenario import Peer, ScenarioError
from veko_peer.wire import StreamDecoder


class FakeClient:
    """A minimal client on a plain socket, standing in for the real one."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.decoder = StreamDecoder()

    def send(self, msg, compress=False):
        self.sock.sendall(msg.encode(compress))

    def receive(self):
        while True:
            data = self.sock.recv(65536)
            if not data:
                raise EOFError
            msgs = self.decoder.feed(data)
            if msgs:
                return msgs[0]

    def close(self):
        self.sock.close()


class ScenarioTest(unittest.TestCase):
    def setUp(self):
        self.lines = []
        self.peer = Peer(log=self.lines.append)
        self.client = None

    def tearDown(self):
        if self.client:
            self.client.close()
        self.peer.close()

    def connect(self):
        self.client = FakeClient(self.peer.port)
        self.peer.accept(timeout=5)

    def test_logon_exchange_and_client_ready(self):
        self.connect()
        entries = [M.LogonEntry("alice", "Alice", 0), M.LogonEntry("bob", "Bob", 1)]
        self.client.send(M.build_logon(M.Logon("alice", "AliceRow", "x", 0, 0)))
        logon = self.peer.logon(entries, value=3, compress=True)
        self.assertEqual((logon.user, logon.chair), ("alice", 0))
        reply = M.parse_logon_reply(self.client.receive())
        self.assertEqual((reply.status, reply.entries, reply.value), (1, entries, 3))
        self.client.send(M.keep_alive())
        self.client.send(M.client_ready())
        self.peer.expect(M.PM_CLIENT_READY, timeout=5)  # the keep-alive is skipped
        log = "\n".join(self.lines)
        self.assertIn("<- PM_LOGON (0x00000200)", log)
        self.assertIn("-> PM_LOGON_REPLY (0x80000200) status 1", log)
        self.assertIn("(compressed)", log)

    def test_expect_reports_what_came_instead(self):
        self.connect()
        self.client.send(M.logoff())
        with self.assertRaises(ScenarioError) as cm:
            self.peer.expect(M.PM_CLIENT_READY, timeout=0.5)
        text = str(cm.exception)
        self.assertIn("expected PM_CLIENT_READY (0x00000208)", text)
        self.assertIn("within 0.5 s", text)
        self.assertIn("PM_LOGOFF (0x00000202)", text)

    def test_strict_expect_and_predicates(self):
        self.connect()
        self.client.send(M.logoff())
        self.client.send(M.build_player_option(M.PlayerOption(0, 3, 2)))
        with self.assertRaises(ScenarioError) as cm:
            self.peer.expect(M.GM_PLAYER_OPTION, timeout=2, strict=True)
        self.assertIn("a different message came first", str(cm.exception))

        def scheme_two(m):
            """a player option with value 2"""
            return m.id == M.GM_PLAYER_OPTION and M.parse_player_option(m).value == 2
        self.client.send(M.build_player_option(M.PlayerOption(0, 3, 2)))
        self.assertEqual(self.peer.expect(scheme_two, timeout=2).id, M.GM_PLAYER_OPTION)

    def test_a_closed_client_ends_the_wait_at_once(self):
        self.connect()
        self.client.close()
        self.client = None
        with self.assertRaises(ScenarioError) as cm:
            self.peer.expect(M.PM_LOGON, timeout=5)
        self.assertIn("closed the connection", str(cm.exception))
        self.peer.expect_close(timeout=1)

    def test_nothing_connecting_is_reported(self):
        with self.assertRaises(ScenarioError) as cm:
            self.peer.accept(timeout=0.2)
        self.assertIn("no client connected", str(cm.exception))

    def test_expect_nothing_fails_on_a_message(self):
        self.connect()
        threading.Timer(0.1, lambda: self.client.send(M.logoff())).start()
        with self.assertRaises(ScenarioError):
            self.peer.expect_nothing(1.0)


if __name__ == "__main__":
    unittest.main()
