"""The hostile server against the real VEKO.exe under Wine: every case of
the peer's table (veko_peer.hostile), sent in the middle of a hand.

    python3 hostile_e2e.py --shard I/N | --sample SECONDS | --case NAME...
                           --dist ... --launcher ... --answerer ... --runner ... [--session ...]

A client process takes case after case until one ends its session (or a
case wants a process of its own); then the next process starts. After each
case the peer asks the client for its local address: the answer says it
is alive and has taken everything sent before. Checked after each case:

- the client answers, or (where the case allows it) closes the connection
  and ends with exit code 0, within the case's time;
- it is never silent for 10 s while the peer waits (a watchdog on every
  message it sends; keep-alives come every second);
- a case that must be logged has a new log line naming the message's id;
- no box comes that does not belong to the case (a case's own message may
  show one where its sound form does; an end shows the connection's box);
- nothing the client sends is off its layout (the peer checks each).

--sample runs a rotating sample (the day's order) for at most SECONDS.
Exit code 0 when every case run passed.
"""

import argparse
import datetime
import os
import random
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import e2e  # noqa: E402  (puts the peer on the path)
from veko_peer import game as G  # noqa: E402
from veko_peer import hostile as H  # noqa: E402
from veko_peer import messages as M  # noqa: E402
from veko_peer import platform as P  # noqa: E402
from veko_peer.scenario import ScenarioError  # noqa: E402
from scenarios import FIRST, STRINGS  # noqa: E402

WATCHDOG_S = 10
CASE_TIMEOUT_S = 45
CASES_PER_PROCESS = 40
# The boxes of a connection that ended (the platform's network strings).
NET_BOXES = {text for number, text in STRINGS.items() if 29900 <= number <= 29909}


# Messages whose handler logs through the applier of another: a call's
# discard is applied as a discard.
APPLIED_AS = {G.GM_CALL: "ONDISCARD"}
GENERIC_WORDS = {"REPLY", "TILE", "INFO", "GAME", "STATE", "LIST"}


def names_of(msg_id):
    """What a log line may name a message by (upper case): its id in hex, its
    name, its name as a handler spells it (GM_SHOW_FLOWER: ShowFlower), or
    its handler's own word for it (OnFlower)."""
    name = M.id_name(msg_id).split("|")[0]
    words = name.split("_")[1:]
    names = {"%08X" % msg_id, name.upper(), "".join(words).upper()}
    names |= {"ON" + w for w in words if len(w) >= 4 and w not in GENERIC_WORDS}
    if msg_id in APPLIED_AS:
        names.add(APPLIED_AS[msg_id])
    return names


class CaseFailure(Exception):
    pass


class Client:
    """One VEKO.exe in the middle of a hand, against the peer."""

    def __init__(self, options, index, log):
        e2e.PROGRAM_TIMEOUT_MS = 15 * 60 * 1000
        self.log = log
        self.run = e2e.Run(options, "hostile%d" % index, log=log)
        self.hand = H.Hand()
        self.rx_seen = 0
        self.rx_time = time.monotonic()
        self.ended = False
        self.exit_code = None

    # -- waiting, with the watchdog ------------------------------------------------

    def _watch(self):
        peer = self.run.peer
        now = time.monotonic()
        if len(peer.received) != self.rx_seen:
            self.rx_seen = len(peer.received)
            self.rx_time = now
        if not peer.closed_by_client and now - self.rx_time > WATCHDOG_S:
            raise CaseFailure("the client was silent for %d s while the peer waited" % WATCHDOG_S)

    def wait(self, match, timeout, what, closing_ok=False):
        """The first received message that matches, or None when the client
        closed the connection (only where closing_ok)."""
        peer = self.run.peer
        deadline = time.monotonic() + timeout
        while True:
            while peer._queue:
                m = peer._queue.pop(0)
                if match(m):
                    return m
            if peer.closed_by_client:
                if closing_ok:
                    return None
                raise CaseFailure("the client closed the connection while the peer waited for %s" % what)
            if time.monotonic() > deadline:
                raise CaseFailure("no %s within %d s" % (what, timeout))
            peer._pump(0.2)
            self._watch()

    def expect(self, msg_id, what, timeout=30):
        return self.wait(lambda m: m.id == msg_id, timeout, what)

    # -- the hand, up to its middle ---------------------------------------------------

    def start(self, stage_case=None):
        run, h = self.run, self.hand
        launch = run.launch_block()
        run.start(launch, buttons=(FIRST,))
        run.logon(launch)
        self.rx_time = time.monotonic()
        run.wait_log("table window shown", timeout=60)
        peer = run.peer
        peer.send(M.build_base_info([M.Player(u, u) for u in h.users], tile_set=0x7F, deal=(2, 3, 3)))
        self.expect(M.GM_PLAYER_OPTION, "the player option")
        # The ready flag: the client says it is ready once it can (the server
        # deals on its own word either way).
        peer.send(M.build_table_info("hostile", flags=0x40))
        for s in range(4):
            peer.send(G.ready_reply(s, watchable=1, banker=h.banker, counters=(1, 0, 0, 0)))
        peer.send(G.seating([0, 1, 2, 3], h.banker, 0xFFFFFFFF))
        peer.send(G.round_wind(0))
        peer.send(G.build_wall([18, 18, 18, 18]))
        if stage_case is not None and stage_case.stage == "before_deal":
            return self._staged(stage_case)
        peer.send(G.dice(h.banker, [3, 4]))
        peer.send(G.deal(h.banker, 7, h.own))
        if stage_case is not None and stage_case.stage == "in_deal":
            return self._staged(stage_case)
        self.expect(G.GM_DEAL_REPLY, "the deal reply", timeout=60)
        self._play_on()
        return None

    def _play_on(self):
        """The wild tile, the start, and the banker's first discard."""
        peer, h = self.run.peer, self.hand
        peer.send(G.wild_tile(True, 0, H.code(3, 1, 1), h.wild))
        peer.send(G.table_notice(G.NOTICE_HAND_STARTS))
        peer.send(G.discard(h.banker, 1, h.open_discard))
        self.probe("the hand's middle")

    def _staged(self, case):
        """A case sent at a point of the set-up; the hand goes on after it."""
        result = self.send_case(case)
        if self.ended:
            return result
        if case.stage == "before_deal":
            self.run.peer.send(G.dice(self.hand.banker, [3, 4]))
            self.run.peer.send(G.deal(self.hand.banker, 7, self.hand.own))
        # The deal reply may have come while the case's answer was awaited.
        if not any(m.id == G.GM_DEAL_REPLY for m in self.run.peer.received):
            self.wait(lambda m: m.id == G.GM_DEAL_REPLY, 60, "the deal reply", closing_ok=case.expect in (H.ANY,))
        if self.run.peer.closed_by_client:
            self.end_seen(case)
            return result
        self._play_on()
        return result

    # -- one case -----------------------------------------------------------------

    def probe(self, what, closing_ok=False):
        self.run.peer.send(P.query_local_address())
        return self.wait(lambda m: m.id == P.PM_LOCAL_ADDRESS_REPLY, CASE_TIMEOUT_S, "the answer after %s" % what,
                         closing_ok=closing_ok)

    def send_case(self, case):
        run = self.run
        log_before = len(run.mahjong_log())
        boxes_before = len(run.boxes())
        for m in H.messages_of(case, self.hand):
            run.peer.send(m)
        if case.drop_after:
            run.peer.close()
            run.peer.closed_by_client = True
            answer = None
        else:
            answer = self.probe(case.name, closing_ok=case.expect in (H.CLOSE, H.ANY))
        if answer is None:
            self.end_seen(case)
        lay = case.layout
        if lay is not None and lay.may_box and not self.ended:
            # Its box comes on screen a little later than the answer.
            time.sleep(1.5)
        new_log = run.mahjong_log()[log_before:]
        new_boxes = run.boxes()[boxes_before:]
        problems = []
        if case.expect in (H.DROP, H.CLAMP) and case.id is not None:
            tags = names_of(case.id)
            if not any(t in line.upper() for line in new_log.splitlines() for t in tags):
                problems.append("no log line names 0x%08X" % case.id)
        if answer is not None and case.expect == H.CLOSE:
            problems.append("the client went on after a case that ends the connection")
        for b in new_boxes:
            if self.ended and b.text in NET_BOXES:
                continue
            if lay is not None and lay.may_box:
                continue
            problems.append("a box that does not belong to the case: %s|%s" % (b.title, b.text))
        if problems:
            raise CaseFailure("; ".join(problems) + "\nnew log lines:\n" + new_log[-2000:])
        return "ended" if self.ended else "went on"

    def end_seen(self, case):
        """The client closed: it must end by itself, exit code 0."""
        self.ended = True
        if not self.run.peer.closed_by_client:
            self.run.peer.expect_close(30)
        code = self.run.wait_exit(60)
        self.exit_code = code
        if code != 0 and not (case.layout is not None and case.layout.id == G.GM_FAN_DATA):
            raise CaseFailure("the client ended with exit code %d (0x%08X)" % (code, code & 0xFFFFFFFF))

    def close(self):
        if not self.ended:
            # Let the user go: the server's leave for the own user.
            try:
                self.run.peer.send(M.exit_game_reply(self.hand.users[0], status=1))
                code = self.run.wait_exit(30)
                if code != 0:
                    raise CaseFailure("the client ended with exit code %d on leaving" % code)
            except ScenarioError as e:
                raise CaseFailure("the client did not leave: %s" % e)
        self.run.close()


def first_batch(cases):
    """The cases of the next client process, in the table's order: a case
    that wants a process of its own, or comes at a point of the set-up, runs
    alone; others run together, up to CASES_PER_PROCESS."""
    first = cases[0]
    if first.fresh or first.stage != "mid":
        return [first]
    batch = []
    for c in cases:
        if c.fresh or c.stage != "mid" or len(batch) >= CASES_PER_PROCESS:
            break
        batch.append(c)
    return batch


def run_cases(options, cases, budget=None, out=print):
    t0 = time.monotonic()
    results = []   # (case name, "passed"/"FAILED", detail, seconds)
    pending = list(cases)
    index = 0
    verbose = []
    start_failures = 0

    def keep(line):
        verbose.append(line)
        del verbose[:-400]

    while pending:
        if budget is not None and time.monotonic() - t0 > budget:
            out("hostile: time budget of %d s spent; %d cases not run" % (budget, len(pending)))
            break
        batch = first_batch(pending)
        index += 1
        client = Client(options, index, keep)
        done = 0
        failed_here = False
        started = False
        try:
            first = batch[0]
            t = time.monotonic()
            if first.stage != "mid":
                verdict = client.start(first)
                results.append((first.name, "passed", verdict, time.monotonic() - t))
                done = 1
            else:
                client.start()
            started = True
            start_failures = 0
            for c in batch[done:]:
                t = time.monotonic()
                verdict = client.send_case(c)
                results.append((c.name, "passed", verdict, time.monotonic() - t))
                done += 1
                if client.ended:
                    break
            client.close()
        except (CaseFailure, ScenarioError, AssertionError, OSError) as e:
            failed_here = True
            name = batch[done].name if done < len(batch) else "(leaving after %s)" % batch[-1].name
            detail = str(e)
            results.append((name, "FAILED", detail, 0.0))
            done += 1
            try:
                client.run.close()
            except Exception:   # noqa: BLE001 (the account below matters more)
                pass
            out("FAILED %s: %s" % (name, detail[:3000]))
            lines = [l for l in client.run.peer.transcript if "PM_KEEP_ALIVE" not in l]
            out("peer transcript (end, without keep-alives):\n  " + "\n  ".join(lines[-40:]))
            out("boxes: %s" % client.run.answer_lines())
            out("program log (end):\n" + client.run.mahjong_log()[-2500:])
            out("working folder kept: %s" % client.run.workdir)
            if not started:
                start_failures += 1
                if start_failures >= 3:
                    out("hostile: three client processes in a row did not reach the hand; stopped")
                    results += [(c.name, "FAILED", "not run", 0.0) for c in pending[done:]]
                    break
        if not failed_here:
            import shutil
            shutil.rmtree(client.run.workdir, ignore_errors=True)
        pending = pending[done:]
        out("hostile: process %d: %d cases, %s (%.0f s so far)" % (index, done, "FAILED" if failed_here else "ok",
                                                                   time.monotonic() - t0))
    return results


def select(all_cases, args):
    if args.case:
        names = set(args.case)
        chosen = [c for c in all_cases if c.name in names or c.name.split(":")[0] in names]
        if not chosen:
            raise SystemExit("no case named %s" % ", ".join(args.case))
        return chosen
    if args.shard:
        i, n = (int(x) for x in args.shard.split("/"))
        return [c for k, c in enumerate(all_cases) if k % n == i - 1]
    # The rotating sample: the day's order of the whole table.
    seed = int(os.environ.get("VEKO_HOSTILE_SEED", datetime.date.today().toordinal()))
    order = [c for c in all_cases if not H.is_open_fault(c)]
    random.Random(seed).shuffle(order)
    return order


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--dist", required=True)
    ap.add_argument("--launcher", required=True)
    ap.add_argument("--answerer", required=True)
    ap.add_argument("--runner", required=True)
    ap.add_argument("--session")
    g = ap.add_mutually_exclusive_group(required=True)
    g.add_argument("--shard", help="I/N: every N-th case of the table from the I-th")
    g.add_argument("--sample", type=int, metavar="SECONDS", help="the day's rotating sample for SECONDS")
    g.add_argument("--case", action="append", help="a case by name, or every case of a message by its name")
    ap.add_argument("--list", action="store_true", help="list the chosen cases and end")
    args = ap.parse_args(argv)
    for name in ("dist", "launcher", "answerer", "runner", "session"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    cases = select(H.all_cases(), args)
    if args.list:
        for c in cases:
            print("%-60s %s%s" % (c.name, c.expect, " (own process)" if c.fresh else ""))
        print("%d cases" % len(cases))
        return 0
    t0 = time.monotonic()
    results = run_cases(args, cases, budget=args.sample)
    failed = [r for r in results if r[1] != "passed"]
    for name, verdict, detail, secs in results:
        print("%-60s %-7s %s" % (name, verdict, detail.splitlines()[0] if detail and verdict == "passed" else ""))
    print("hostile: %d cases run, %d passed, %d failed, %.0f s" % (len(results), len(results) - len(failed),
                                                                  len(failed), time.monotonic() - t0))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
