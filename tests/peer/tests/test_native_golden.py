"""Messages the client's own writer produced parse here.

The native test platform_net_golden_test writes them into the directory that
VEKO_NATIVE_GOLDEN names; without it this test is skipped.
"""

import os
import unittest

from veko_peer import messages as M
from veko_peer.wire import decode_all

DIR = os.environ.get("VEKO_NATIVE_GOLDEN")


def read(name):
    with open(os.path.join(DIR, name + ".bin"), "rb") as f:
        return f.read()


@unittest.skipUnless(DIR, "VEKO_NATIVE_GOLDEN not set")
class NativeGoldenTest(unittest.TestCase):
    def test_logon(self):
        (msg,) = decode_all(read("logon"))
        self.assertEqual(M.parse_logon(msg), M.Logon("alice", "AliceRow", "x", 7, 2))

    def test_logon_reply(self):
        (msg,) = decode_all(read("logon_reply"))
        r = M.parse_logon_reply(msg)
        self.assertEqual(r, M.LogonReply(1, [M.LogonEntry("alice", "Alice", 1),
                                             M.LogonEntry("bob", "鲍勃", 2, 936)], 5, b"extra", b"two"))

    def test_empty_platform_messages_and_a_reply_with_status(self):
        msgs = decode_all(read("small"))
        self.assertEqual([(m.id, m.status, m.body) for m in msgs],
                         [(M.PM_KEEP_ALIVE, 0, b""), (M.PM_CLIENT_READY, 0, b""),
                          (M.PM_EXIT_GAME, 0, M.text_field("alice", 20)),
                          (0x80000230, 0, M.words(77, 6) + b"ok\0")])

    def test_game_messages(self):
        ready, opt = decode_all(read("game"))
        self.assertEqual(M.parse_ready(ready), M.Ready(1, 1, 3, 0xDEADBEEF, 1001))
        self.assertEqual(M.parse_player_option(opt), M.PlayerOption(1, 3, 2))


if __name__ == "__main__":
    unittest.main()
