import os
import subprocess
import sys
import unittest

from veko_peer import messages as M
from veko_peer.__main__ import main
from tests.test_scenario import FakeClient

PEER_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class CommandLineTest(unittest.TestCase):
    def test_prints_the_launch_command_line(self):
        import io
        from contextlib import redirect_stdout
        out = io.StringIO()
        with redirect_stdout(out):
            self.assertEqual(main(["--port", "9123", "--user", "bob", "--chair", "5", "--quiet"]), 0)
        self.assertEqual(out.getvalue().strip(),
                         'VEKO.exe 6 bob Alice x 0 AliceRow 127.0.0.1 9123 - room 0 "" 0 1')

    def test_serve_runs_the_logon_for_one_client(self):
        proc = subprocess.Popen([sys.executable, "-B", "-m", "veko_peer", "--serve", "--chair", "1",
                                 "--timeout", "10"], cwd=PEER_DIR, stdout=subprocess.PIPE, text=True)
        try:
            line = proc.stdout.readline().split()
            port = int(line[8])
            self.assertEqual(line[1], "2")  # chair 1 given counted from 1
            client = FakeClient(port)
            client.send(M.build_logon(M.Logon("alice", "AliceRow", "x", 0, 1)))
            reply = M.parse_logon_reply(client.receive())
            self.assertEqual(reply.status, 1)
            self.assertEqual(reply.entries[1].user, "alice")
            client.send(M.client_ready())
            client.close()
            out, _ = proc.communicate(timeout=10)
            self.assertEqual(proc.returncode, 0)
            self.assertIn("<- PM_CLIENT_READY", out)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.communicate()


if __name__ == "__main__":
    unittest.main()
