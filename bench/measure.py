#!/usr/bin/env python3
"""Whole-process measurements of the game side by side with a peer program
and a bare SDL window, in one Xvfb (no GPU), several rounds with the order
rotated; prints medians and the game's ratios to the peer.

Usage: bench/measure.py [--rounds N] [--build DIR] [--peer "COMMAND"]
       [--peer-card X,Y] [--peer-stock X,Y] [--resize-only] [--still-threads]

--resize-only runs just the game's resize figures (no still table, no drag,
no peer or bare window): a quicker loop while working on resizing.
--still-threads also prints, for each program and round, the processor time
of each thread that ran (by name) over the still table (a diagnostic).

Needs Xvfb and xdotool (scripts/setup.sh installs both) and a built tree
(scripts/build.sh). The peer is any installed program with a card to drag at
--peer-card and its stock at --peer-stock (window pixels); without it
installed, its column stays empty. The default peer shows "Time: 00:00:00"
on a fresh deal and starts its clock only at the first move, so before its
still table is measured it is given one click on its stock: both clocks then
tick, like for like. The click only turns a stock card; the pyramid card the
drag presses afterwards stays where it was.
Runs on any python3 (standard library only).

Figures, per program:
  mapped ms       process start to the window mapped (xdotool polls it)
  first frame ms  the game's own report (VELMORA_FIRST_FRAME)
  libraries       shared objects loaded before main (ldd)
  RSS MB          resident memory with a dealt table
  still CPU %     processor share over a still dealt table with its clock
                  ticking, every thread's, to the nanosecond (see CpuMeter)
  still CPU % (peer clock stopped)
                  the peer's share before that stock click, its clock not
                  yet running (the figure older runs compared against)
  drag ms/frame   processor time over a drag, per pointer motion (60 at 60 Hz)
  drag pixels     pixels repainted per drag frame (the game's frame log)
  resize ms       window grown to 1080x1920: first repaint and settled
                  (no stand-in left), from the request (the game's frame
                  log), and RSS after growing and shrinking back; also
                  timed from xdotool's start, a bound that cannot be low
"""

import argparse
import os
import re
import shlex
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DRAG_STEPS = 60
STILL_SECONDS = 10.0
SHOW_THREADS = False  # --still-threads
FRAME_RE = re.compile(r"frame (\d+)x(\d+) at ([\d.]+) ms painted in ([\d.]+) ms, (\d+) pixels(, stand-ins)?")


def now_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0


def thread_cpu_ns(pid):
    """Processor time of each live thread of the process, to the nanosecond
    (schedstat): the 10 ms ticks of /proc/PID/stat are too coarse for a
    60-frame drag or a still table."""
    out = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return out
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                out[tid] = int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return out


class CpuMeter:
    """Processor time a process spends from start() to stop(), every thread's,
    also of threads that end in between: the threads are read every few
    milliseconds and each one's last reading counts."""

    def __init__(self, pid):
        self.pid = pid
        self.first, self.last = {}, {}
        self.names = {}
        self.running = False
        self.thread = None

    def _read(self):
        # A thread first seen after the start began after it: all its time counts.
        begun = bool(self.last)
        for tid, ns in thread_cpu_ns(self.pid).items():
            self.first.setdefault(tid, 0 if begun else ns)
            self.last[tid] = ns
            if SHOW_THREADS and tid not in self.names:
                try:
                    with open(f"/proc/{self.pid}/task/{tid}/comm") as f:
                        self.names[tid] = f.read().strip()
                except OSError:
                    self.names[tid] = tid

    def _poll(self):
        while self.running:
            self._read()
            time.sleep(0.005)

    def start(self):
        self._read()
        self.running = True
        self.thread = threading.Thread(target=self._poll, daemon=True)
        self.thread.start()

    def stop(self):
        """Seconds of processor time since start()."""
        self.running = False
        self.thread.join()
        self._read()
        return sum(self.last[t] - self.first[t] for t in self.last) / 1e9

    def by_name(self):
        """Milliseconds of processor time since start(), by thread name."""
        out = {}
        for t in self.last:
            name = self.names.get(t, t)
            out[name] = out.get(name, 0.0) + (self.last[t] - self.first[t]) / 1e6
        return out


def still_cpu_percent(pid, who="", what="still"):
    meter, t0 = CpuMeter(pid), time.monotonic()
    meter.start()
    time.sleep(STILL_SECONDS)
    share = 100.0 * meter.stop() / (time.monotonic() - t0)
    if SHOW_THREADS:
        busy = sorted(((n, ms) for n, ms in meter.by_name().items() if ms >= 0.005), key=lambda kv: -kv[1])
        threads = ", ".join(f"{n} {ms:.2f}" for n, ms in busy) or "none"
        print(f"{who} {what}: {share:.3f} %; ms of processor time by thread: {threads}", file=sys.stderr)
    return share


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def libraries(binary):
    out = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
    return sum(1 for line in out.splitlines() if "vdso" not in line and line.strip())


class Xvfb:
    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        self.display = ":" + number.decode().strip()

    def close(self):
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait()


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, env=env).stdout


def wait_window(env, pid, timeout=20.0):
    until = time.monotonic() + timeout
    while time.monotonic() < until:
        out = xdotool(env, "search", "--onlyvisible", "--pid", str(pid))
        if out.strip():
            return out.split()[0]
        time.sleep(0.002)
    return None


def geometry(env, window):
    values = dict(line.split("=", 1) for line in xdotool(env, "getwindowgeometry", "--shell", window).split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def drag(env, window, x, y, dx, dy):
    """One xdotool run: press at (x, y), DRAG_STEPS motions at 60 Hz, release."""
    chain = ["mousemove", "--window", window, str(x), str(y), "mousedown", "1", "sleep", "0.1"]
    for i in range(1, DRAG_STEPS + 1):
        chain += ["mousemove", "--window", window, str(x + dx * i), str(y + dy * i), "sleep", "0.0166"]
    chain += ["mouseup", "1"]
    xdotool(env, *chain)


class Program:
    def __init__(self, name, argv, env, log, resize_only=False):
        self.name, self.argv, self.env, self.log = name, argv, env, log
        self.resize_only = resize_only

    def run(self, results):
        r = {}
        log = open(self.log, "w")
        start = now_ms()
        proc = subprocess.Popen(self.argv, env=self.env, stdout=subprocess.DEVNULL, stderr=log)
        window = wait_window(self.env, proc.pid)
        if window is None:
            proc.kill()
            proc.wait()
            print(f"{self.name}: no window", file=sys.stderr)
            return
        r["mapped ms"] = now_ms() - start
        w, h = geometry(self.env, window)
        self.deal(window, w, h, start)
        r["RSS MB"] = rss_mb(proc.pid)
        if self.resize_only:
            self.measure_resize(r, window, proc.pid)
            self.stop(proc, log, r, results)
            return
        self.start_clock(r, window, proc.pid)
        r["still CPU %"] = still_cpu_percent(proc.pid, self.name)
        card = self.card(w, h)
        if card:
            meter = CpuMeter(proc.pid)
            meter.start()
            drag_start = now_ms()
            drag(self.env, window, card[0], card[1], 2, 1)
            drag_end = now_ms()
            r["drag ms/frame"] = 1000.0 * meter.stop() / DRAG_STEPS
            time.sleep(1.0)
            self.measure_log(r, window, proc.pid, drag_start, drag_end)
        self.stop(proc, log, r, results)

    def stop(self, proc, log, r, results):
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
        log.close()
        first = re.search(r"first frame ([\d.]+) ms", open(self.log).read())
        if first:
            r["first frame ms"] = float(first.group(1))
        for k, v in r.items():
            results.setdefault(self.name, {}).setdefault(k, []).append(v)

    def deal(self, window, w, h, start):
        time.sleep(3.0)

    def card(self, w, h):
        return None

    def start_clock(self, r, window, pid):
        pass

    def measure_log(self, r, window, pid, drag_start, drag_end):
        pass

    def measure_resize(self, r, window, pid):
        pass


class Game(Program):
    def deal(self, window, w, h, start):
        # Past the splash, the play button, then the deal.
        time.sleep(max(0.0, (start + 4500 - now_ms()) / 1000))
        px, py = w // 2, int(round(h / 2 + 45 * h / 1280))
        xdotool(self.env, "mousemove", "--window", window, str(px), str(py), "mousedown", "1", "sleep", "0.1",
                "mouseup", "1")
        time.sleep(3.5)

    def card(self, w, h):
        return int(0.361 * w), int(0.476 * h)  # the third card of the pyramid's bottom row

    def frames(self):
        out = []
        for line in open(self.log):
            m = FRAME_RE.search(line)
            if m:
                out.append((int(m.group(1)), int(m.group(2)), float(m.group(3)), float(m.group(4)), int(m.group(5)),
                            bool(m.group(6))))
        return out

    def measure_log(self, r, window, pid, drag_start, drag_end):
        during = [f[4] for f in self.frames() if drag_start + 150 <= f[2] <= drag_end]
        if during:
            r["drag pixels"] = statistics.median(during)
        self.measure_resize(r, window, pid)

    def measure_resize(self, r, window, pid):
        w0, h0 = geometry(self.env, window)
        # Timed from the request's delivery: xdotool returns once it is sent.
        before = now_ms()
        xdotool(self.env, "windowsize", window, "1080", "1920")
        asked = now_ms()
        time.sleep(1.5)
        # The game may start its first frame at the new size before xdotool
        # has exited: every frame at that size since xdotool started counts.
        grown = [f for f in self.frames() if f[0] == 1080 and f[1] == 1920 and f[2] >= before]
        if grown:
            r["resize first ms"] = grown[0][2] + grown[0][3] - asked
            # The request left somewhere between xdotool's start and its exit:
            # timed from its start, the figure cannot be too small.
            r["resize first ms (from xdotool's start)"] = grown[0][2] + grown[0][3] - before
            exact = [f for f in grown if not f[5]]
            if exact:
                r["resize settled ms"] = exact[0][2] + exact[0][3] - asked
                r["resize settled ms (from xdotool's start)"] = exact[0][2] + exact[0][3] - before
        xdotool(self.env, "windowsize", window, str(w0), str(h0))
        time.sleep(1.5)
        r["RSS after resize MB"] = rss_mb(pid)


class Peer(Program):
    def __init__(self, name, argv, env, log, card, stock):
        super().__init__(name, argv, env, log)
        self.card_at, self.stock_at = card, stock

    def card(self, w, h):
        return self.card_at

    def start_clock(self, r, window, pid):
        r["still CPU % (peer clock stopped)"] = still_cpu_percent(pid, self.name, "still, clock stopped")
        x, y = self.stock_at
        xdotool(self.env, "mousemove", "--window", window, str(x), str(y), "click", "1")
        time.sleep(1.5)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--peer", default="/usr/games/sol --variation=thirteen")
    ap.add_argument("--peer-card", default="175,500")  # the bottom row's second card
    ap.add_argument("--peer-stock", default="47,125")
    ap.add_argument("--resize-only", action="store_true")
    ap.add_argument("--still-threads", action="store_true")
    args = ap.parse_args()
    global SHOW_THREADS
    SHOW_THREADS = args.still_threads

    game_bin = os.path.join(args.build, "app", "velmora")
    bare_bin = os.path.join(args.build, "bench", "velmora_bare_window")
    peer_argv = shlex.split(args.peer)
    have_peer = os.path.exists(peer_argv[0])
    peer_card = tuple(int(v) for v in args.peer_card.split(","))
    peer_stock = tuple(int(v) for v in args.peer_stock.split(","))

    x = Xvfb()
    tmp = tempfile.mkdtemp(prefix="velmora-measure-")
    results = {}
    try:
        for round_ in range(args.rounds):
            # A fresh home each round: a game saved by the last round would
            # put Continue beside Play and move the button the deal clicks.
            home = os.path.join(tmp, f"round{round_ + 1}")
            os.makedirs(home)
            env = dict(os.environ, DISPLAY=x.display, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=home, HOME=home)
            prefs = os.path.join(home, "prefs.txt")
            with open(prefs, "w") as f:
                f.write("# velmora preferences v1\nFirstTime=0\n")
            programs = [
                Game("game", [game_bin, "--prefs", prefs],
                     dict(env, VELMORA_FIRST_FRAME="1", VELMORA_FRAME_LOG="1"), os.path.join(home, "game.log"),
                     args.resize_only),
            ]
            if not args.resize_only:
                programs.append(Program("bare SDL", [bare_bin], env, os.path.join(home, "bare.log")))
            if have_peer and not args.resize_only:
                programs.append(Peer("peer", peer_argv, env, os.path.join(home, "peer.log"), peer_card,
                                     peer_stock))
            shift = round_ % len(programs)
            for p in programs[shift:] + programs[:shift]:
                p.run(results)
            if not os.path.exists(os.path.join(home, "saved-game.txt")):
                print(f"round {round_ + 1}: the game saved no table: was it dealt?", file=sys.stderr)
            print(f"round {round_ + 1} of {args.rounds} done", file=sys.stderr)
    finally:
        x.close()

    libs = {"game": libraries(game_bin), "bare SDL": libraries(bare_bin)}
    if have_peer:
        libs["peer"] = libraries(peer_argv[0])
    names = ["game", "peer", "bare SDL"]
    keys = ["mapped ms", "first frame ms", "libraries", "RSS MB", "still CPU %", "still CPU % (peer clock stopped)",
            "drag ms/frame", "drag pixels",
            "resize first ms", "resize first ms (from xdotool's start)", "resize settled ms",
            "resize settled ms (from xdotool's start)", "RSS after resize MB"]
    med = {n: {k: statistics.median(v) for k, v in results.get(n, {}).items()} for n in names}
    for n in names:
        if n in libs:
            med[n]["libraries"] = libs[n]
    print(f"medians of {args.rounds} rounds")
    print("| figure | " + " | ".join(names) + " | game / peer |")
    print("|---|" + "---|" * (len(names) + 1))
    for k in keys:
        cells = [f"{med[n][k]:.3g}" if k in med[n] else "" for n in names]
        ratio = ""
        if k in med["game"] and k in med["peer"] and med["peer"][k]:
            ratio = f"{med['game'][k] / med['peer'][k]:.2f}x"
        print(f"| {k} | " + " | ".join(cells) + f" | {ratio} |")


if __name__ == "__main__":
    main()
