"""The connection's scenarios: the peer's side of each, and their driver.

Each scenario tests the client's connection object through one or more
connections of a client test program, whose test of the same name plays the
client's side. The driver listens on free ports, starts the program with
the ports in VEKO_PEER_PORTS (and the variant in VEKO_PEER_VARIANT), runs the
peer's side and then waits for the program:

    python3 -m veko_peer.connection CASE[:VARIANT] --program client.exe [--runner wine-run]

It passes when the peer's side ran as written and the program ended with the
exit code the scenario expects (0: its test passed).

Messages of the scenarios, beside the platform's own:
    ECHO     client -> peer   body: a received message, header and body as
                              the client holds it (expanded)
    STEP     client -> peer   body: u32 step; the client reached a point
    BIG      client -> peer   a message of a chosen size
    REQUEST  client -> peer   body: u32 n; awaits REQUEST | REPLY_BIT
    NOTE     client -> peer   body: u32 n; awaits NOTE | REPLY_BIT (arrival only)
    DATA     peer -> client   any body; the client echoes it
    TRIGGER  peer -> client   body: u32 n; the client's handler acts on it
"""

import argparse
import os
import random
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass

from . import transforms as T
from .messages import PM_ERROR
from .scenario import Peer, ScenarioError
from .wire import Message, REPLY_BIT, encode

ECHO = 0x7E01
STEP = 0x7E02
BIG = 0x7E03
REQUEST = 0x7E20
NOTE = 0x7E22
DATA = 0x7E10
DATA_REPLY = DATA | REPLY_BIT
TRIGGER = 0x7E21
LOGON_REQUEST = 0x100

CONNECT_TIMEOUT = 60.0   # a Wine start may be slow on a loaded machine
STEP_TIMEOUT = 15.0


def u32(n):
    return struct.pack("<I", n)


def expect_step(peer, n, timeout=STEP_TIMEOUT):
    msg = peer.expect(STEP, timeout=timeout, strict=True)
    if msg.body != u32(n):
        raise ScenarioError("expected step %d, the client reported %s" % (n, msg.body.hex(" ")))


def expect_echo(peer, sent, timeout=STEP_TIMEOUT):
    """The client's echo of `sent` (a Message): its header and body as the
    client holds them after expansion."""
    msg = peer.expect(ECHO, timeout=timeout, strict=True)
    want = encode(sent.id, sent.body, sent.status)
    if msg.body != want:
        raise ScenarioError("echo of %s differs:\n  sent %s\n  echo %s"
                            % (sent.describe(), want[:64].hex(" "), msg.body[:64].hex(" ")))


def expect_request(peer, msg_id, n, timeout=STEP_TIMEOUT):
    msg = peer.expect(msg_id, timeout=timeout, strict=True)
    if msg.body != u32(n):
        raise ScenarioError("expected request %d, the client sent %s" % (n, msg.describe()))


def send_segment(peer, msgs, compress=False):
    """Several messages written at once, so they arrive in one segment."""
    data = b"".join(m.encode(compress) for m in msgs)
    for m in msgs:
        peer.log("-> (in one segment) %s" % m.describe())
    peer.send(data)


def send_pieces(peer, data, sizes, pause=0.15, quiet_for=None):
    """data written in pieces of the given sizes (the rest in one piece),
    with a pause after each; with quiet_for, the client must send nothing
    matching it before the last piece."""
    pos = 0
    pieces = []
    for n in sizes:
        pieces.append(data[pos:pos + n])
        pos += n
    if pos < len(data):
        pieces.append(data[pos:])
    for i, piece in enumerate(pieces):
        peer.send(piece)
        if i + 1 < len(pieces):
            if quiet_for is not None:
                peer.expect_nothing(pause, quiet_for)
            else:
                time.sleep(pause)


# -- scenarios ----------------------------------------------------------------
# Each takes the peers (one per connection the client makes, in order) and
# the variant, and raises ScenarioError when the client does not do its part.

def paced_segment(peers, variant):
    """Four messages in one segment are taken one per read notice; the
    client suspends notifications after the first and resumes later, and
    its handler of the second pumps until the third has come."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    msgs = [Message(DATA, b"first"), Message(DATA_REPLY, bytes(range(256)) + b"x" * 44, status=7),
            Message(DATA, b""), Message(DATA, bytes(i & 0xFF for i in range(1000)))]
    send_segment(peer, msgs)
    for m in msgs:
        expect_echo(peer, m)
    expect_step(peer, 1)
    peer.expect_close()


def split_stream(peers, variant):
    """Bytes in small pieces: an exact read of 10 raw bytes, then a header
    cut 3 + 5, an empty message and a reply byte by byte; the client takes
    each message only when its last byte is in."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    send_pieces(peer, b"0123456789", [4])
    msg = peer.expect(STEP, timeout=STEP_TIMEOUT, strict=True)
    if msg.body != b"0123456789":
        raise ScenarioError("the exact read gave %r" % msg.body)
    cases = [(Message(DATA, bytes(range(20))), [3, 5, 12]),
             (Message(DATA, b""), [1] * 7),
             (Message(DATA_REPLY, b"123456789", status=0xDEADBEEF), [1] * 20)]
    for m, sizes in cases:
        send_pieces(peer, m.encode(), sizes, pause=0.1, quiet_for=ECHO)
        expect_echo(peer, m)
    expect_step(peer, 2)
    peer.expect_close()


def compressed(peers, variant):
    """Compressed bodies behind both header sizes are expanded with the
    status kept; the error notice is taken as it is, bit 30 or not."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    plain = Message(DATA, b"mahjong " * 400)
    reply = Message(DATA_REPLY, bytes(range(256)) * 3, status=0x55)
    empty = Message(DATA, b"")
    peer.send(plain, compress=True)
    peer.send(reply, compress=True)
    peer.send(empty, compress=True)
    notice = Message(PM_ERROR, b"\x78\x9c not a stream\0", status=3)
    peer.send(notice)
    for m in (plain, reply, empty, notice):
        expect_echo(peer, m)
    expect_step(peer, 1)
    peer.expect_close()


def close_after_last(peers, variant):
    """Two messages and the peer's close at once: the client, which
    suspends notifications after the first, reads the second before it
    learns of the close."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    send_segment(peer, [Message(DATA, b"one"), Message(DATA, b"two")])
    peer.close()


def close_while_suspended(peers, variant):
    """One message and the peer's close at once: the client switches its
    notifications off in the message's handler, when the close is already
    on its way, and nothing is left to read; when they are on again it
    learns of the close (its notice came and went meanwhile)."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    send_segment(peer, [Message(DATA, b"one")])
    peer.close()


def reset_while_suspended(peers, variant):
    """One message; the peer goes a moment later, while the client's
    notices are off. What the client sends then is answered by a reset,
    which also comes while they are off; once they are on again it learns
    that the connection has ended."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    peer.send(Message(DATA, b"one"))
    time.sleep(0.3)
    peer.close()


def nested_waits(peers, variant):
    """A wait for a reply (REQUEST 1) runs while the peer sends TRIGGER; its
    handler waits for the arrival of NOTE's reply. The outer reply comes
    first and goes to the outer wait; the inner reply is dispatched too.
    Then a logon request refuses every other send until its reply."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    expect_request(peer, REQUEST, 1)
    peer.send(Message(TRIGGER, u32(2)))
    expect_request(peer, NOTE, 2)
    peer.send(Message(REQUEST | REPLY_BIT, b"outer", status=1))
    time.sleep(0.3)
    peer.send(Message(NOTE | REPLY_BIT, b"inner", status=2))
    expect_step(peer, 3)
    # A logon request (0x100 starts the exchange as PM_LOGON does): until its
    # reply every other send is refused, the one TRIGGER 4 asks for too.
    peer.expect(LOGON_REQUEST, timeout=STEP_TIMEOUT, strict=True)
    peer.send(Message(TRIGGER, u32(4)))
    peer.expect_nothing(0.5, STEP)
    peer.send(Message(LOGON_REQUEST | REPLY_BIT, b"", status=1))
    expect_step(peer, 5)
    peer.expect_close()


def eleventh_wait(peers, variant):
    """Each TRIGGER makes the client's handler wait for another reply: ten
    waits are open at once, the eleventh finds no slot and the client gives
    the connection up."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    expect_request(peer, REQUEST, 1)
    for n in range(2, 12):
        peer.send(Message(TRIGGER, u32(n)))
        expect_request(peer, REQUEST, n)
    peer.expect_close()


def wait_given_up(peers, variant):
    """Replies that never come. First connection, messages off and a
    one-second wait: a wait for arrival gives up and the connection stays;
    a wait for the reply gives up and closes it. Second connection,
    messages on: the client is asked whether to keep waiting, says yes,
    then no, and closes without an error box."""
    quiet, asked = peers
    quiet.accept(CONNECT_TIMEOUT)
    expect_request(quiet, NOTE, 1)
    expect_request(quiet, REQUEST, 2, timeout=10)
    quiet.expect_close()
    asked.accept(CONNECT_TIMEOUT)
    expect_request(asked, REQUEST, 3)
    asked.expect_close(timeout=20)


def quit_in_wait(peers, variant):
    """A quit posted during a wait ends it: a wait for arrival keeps the
    connection, a wait for the reply closes it, without a box."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    expect_request(peer, NOTE, 1)
    expect_request(peer, REQUEST, 2)
    peer.expect_close()


def _traffic(seed):
    """A hundred messages of both header kinds, some compressed, and how
    they are delivered: together in one segment or in random pieces."""
    rnd = random.Random(seed)
    out = []
    for i in range(100):
        body = bytes(rnd.randrange(256) for _ in range(rnd.choice((0, 1, 7, 64, 500, 3000))))
        m = Message(DATA_REPLY, body, status=i) if i % 3 == 0 else Message(DATA, body)
        out.append((m, i % 7 == 3))
    return out


def transform_traffic(peers, variant):
    """The server's sample transform installed both ways, then a hundred
    messages each way checked against the peer's model of it; a second
    connection starts without it."""
    peer, fresh = peers
    peer.accept(CONNECT_TIMEOUT)
    send_state, receive_state = 0x1234, 0xBEEF
    peer.send(T.set_transform(send_state, receive_state, T.LCG_XOR_CODE, T.LCG_XOR_CODE))
    # The client sends nothing before it has taken PM_SET_TRANSFORM, so both
    # directions switch at a known byte.
    peer.encode_out = T.LcgXorStream(receive_state)
    peer.decode_in = T.LcgXorStream(send_state)
    rnd = random.Random(7)
    traffic = _traffic(11)
    batch = []
    for m, packed in traffic:
        data = m.encode(packed)
        if rnd.random() < 0.3:
            batch.append(data)
            if len(batch) == 5:
                peer.send(b"".join(batch))
                batch = []
            continue
        if batch:
            peer.send(b"".join(batch))
            batch = []
        cuts = sorted(rnd.sample(range(1, len(data)), min(3, len(data) - 1))) if len(data) > 1 else []
        sizes = [b - a for a, b in zip([0] + cuts, cuts)]
        send_pieces(peer, data, sizes, pause=0.01)
    if batch:
        peer.send(b"".join(batch))
    for m, _ in traffic:
        expect_echo(peer, m)
    expect_step(peer, 1)
    peer.expect_close()
    fresh.accept(CONNECT_TIMEOUT)
    m = Message(DATA, b"plain again")
    fresh.send(m)
    expect_echo(fresh, m)
    expect_step(fresh, 2)
    fresh.expect_close()


def transform_refused(peers, variant):
    """Transforms that cannot run close the connection silently: a body too
    short for its blocks, a receive block that interrupts, a send block
    that never returns."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    if variant == "short":
        peer.send(T.set_transform(1, 2, T.LCG_XOR_CODE, T.LCG_XOR_CODE, cut=10))
    elif variant == "receive_fault":
        peer.send(T.set_transform(1, 2, T.RETURN_CODE, T.INTERRUPT_CODE))
        peer.send(Message(DATA, b"never dispatched"))
    elif variant == "send_budget":
        peer.send(T.set_transform(1, 2, T.ENDLESS_CODE, T.RETURN_CODE))
        peer.send(Message(TRIGGER, u32(1)))
    else:
        raise ValueError("no variant %r" % variant)
    peer.expect_close(timeout=20)
    if peer.received:
        raise ScenarioError("the client sent %s after the transform" % peer.received[0].describe())


def zip_missing(peers, variant):
    """Without "QMZip.dll" beside the program the first compressed message
    closes the connection; the plain one before it is taken."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    plain = Message(DATA, b"plain")
    peer.send(plain)
    expect_echo(peer, plain)
    peer.send(Message(DATA, b"packed " * 20), compress=True)
    peer.expect_close()


def size_limits(peers, variant):
    """The client sends a message of exactly 65,536 bytes with its header
    and refuses one byte more; a received length above the cap closes."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    big = peer.expect(BIG, timeout=STEP_TIMEOUT, strict=True)
    if len(big.body) + 8 != 0x10000:
        raise ScenarioError("the largest message has %d bytes with its header" % (len(big.body) + 8))
    expect_step(peer, 1)
    peer.send(struct.pack("<II", DATA, 0x7FFFFFF0) + b"\0" * 16)
    peer.expect_close()


def close_paths(peers, variant):
    """Close inside a handler, Close during a wait, and the linger close
    after a burst the peer reads only later."""
    in_handler, in_wait, linger = peers
    in_handler.accept(CONNECT_TIMEOUT)
    send_segment(in_handler, [Message(DATA, b"closes"), Message(DATA, b"never taken")])
    in_handler.expect_close()

    in_wait.accept(CONNECT_TIMEOUT)
    expect_request(in_wait, REQUEST, 1)
    in_wait.send(Message(TRIGGER, u32(1)))
    in_wait.expect_close()

    linger.accept(CONNECT_TIMEOUT)
    time.sleep(1.5)   # the client's queue fills meanwhile
    for n in range(40):
        msg = linger.expect(BIG, timeout=STEP_TIMEOUT, strict=True)
        if msg.body != bytes([n]) * 60000:
            raise ScenarioError("burst message %d arrived damaged" % n)
    linger.expect_close()


def dispatch_exception(peers, variant):
    """A handler that throws ends the process with a nonzero code."""
    (peer,) = peers
    peer.accept(CONNECT_TIMEOUT)
    peer.send(Message(DATA, b"throw"))
    peer.expect_close()


@dataclass
class Case:
    run: object
    peers: int = 1
    isolate: bool = False     # the program runs alone in a folder of its own
    exit_code: int = 0
    variants: tuple = ()
    log_check: object = None  # called with the program's log ("Mahjong.log", text) once it has ended


CASES = {
    "paced_segment": Case(paced_segment),
    "split_stream": Case(split_stream),
    "compressed": Case(compressed),
    "close_after_last": Case(close_after_last),
    "close_while_suspended": Case(close_while_suspended),
    "reset_while_suspended": Case(reset_while_suspended),
    "nested_waits": Case(nested_waits),
    "eleventh_wait": Case(eleventh_wait),
    "wait_given_up": Case(wait_given_up, peers=2),
    "quit_in_wait": Case(quit_in_wait),
    "transform_traffic": Case(transform_traffic, peers=2),
    "transform_refused": Case(transform_refused, variants=("short", "receive_fault", "send_budget")),
    "zip_missing": Case(zip_missing, isolate=True),
    "size_limits": Case(size_limits),
    "close_paths": Case(close_paths, peers=3),
    # The client's handler ends the process with this code.
    "dispatch_exception": Case(dispatch_exception, exit_code=10),
}


# -- driver -------------------------------------------------------------------

def run(name, variant, program, runner, log=print, wait=90.0):
    """Runs one scenario against the program; returns a list of failures."""
    case = CASES[name]
    if case.variants and variant not in case.variants:
        return ["%s needs a variant: %s" % (name, ", ".join(case.variants))]
    lines = []
    peers = [Peer(log=lines.append) for _ in range(case.peers)]
    workdir = tempfile.mkdtemp(prefix="veko-conn-")
    failures = []
    proc = None
    try:
        if case.isolate:
            program = shutil.copy(program, os.path.join(workdir, os.path.basename(program)))
        env = dict(os.environ)
        env["VEKO_PEER_PORTS"] = ",".join(str(p.port) for p in peers)
        env["VEKO_PEER_VARIANT"] = variant or ""
        out_path = os.path.join(workdir, "client.out")
        with open(out_path, "wb") as out:
            proc = subprocess.Popen(runner + [program, "--gtest_filter=PeerCase.%s" % name],
                                    stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                    cwd=workdir, env=env, start_new_session=True)
            try:
                case.run(peers, variant)
            except ScenarioError as e:
                failures.append("peer: %s" % e)
            finally:
                for p in peers:
                    p.close()
            try:
                code = proc.wait(timeout=wait)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                code = proc.wait()
                failures.append("the client program did not end within %.0f s" % wait)
        if code != case.exit_code:
            failures.append("the client program ended with %d, expected %d" % (code, case.exit_code))
        if case.log_check:
            try:
                with open(os.path.join(workdir, "Mahjong.log"), "rb") as f:
                    case.log_check(f.read().decode("gbk", "replace"))
            except (OSError, ScenarioError) as e:
                failures.append("the program's log: %s" % e)
        # Both accounts, for the test log (shown when the test fails).
        with open(out_path, "rb") as f:
            log("client program output:\n" + f.read().decode("utf-8", "replace"))
        log("peer transcript:\n" + "\n".join(lines))
        client_log = os.path.join(workdir, "Mahjong.log")
        if failures and os.path.exists(client_log):
            with open(client_log, "rb") as f:
                log("client log (end):\n" + f.read()[-60000:].decode("gbk", "replace"))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return failures


def main(argv=None):
    ap = argparse.ArgumentParser(prog="python3 -m veko_peer.connection", description=__doc__.splitlines()[0])
    ap.add_argument("case", help="CASE or CASE:VARIANT (%s)" % ", ".join(sorted(CASES)))
    ap.add_argument("--program", required=True, help="the client test program")
    ap.add_argument("--runner", default="", help="program that runs it (the Wine runner)")
    args = ap.parse_args(argv)
    name, _, variant = args.case.partition(":")
    if name not in CASES:
        print("no scenario %r" % name, file=sys.stderr)
        return 2
    runner = [args.runner] if args.runner else []
    failures = run(name, variant, os.path.abspath(args.program), runner)
    for f in failures:
        print("FAILED: %s" % f)
    print("%s: %s" % (args.case, "failed" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
