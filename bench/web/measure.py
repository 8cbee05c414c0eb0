"""Measures the browser build in a headless Chromium: the transferred size,
the first frame after navigation starts, the main-thread time of frames
while a card is dragged by touch at 1080x2400 device pixels, and the frames a
still table paints. Medians of several runs.
The first frame is the moment the splash's first picture is complete on the
page's canvas: window.velmora.firstFrame, in ms after navigation start, taken
after the module's first frame has drawn and (the page loaded with ?measure)
the canvas has been made to finish that drawing by a 1-pixel read. Printed
beside it: when the module was compiled, the pictures made, the font loaded
and the game started (the scene built), all in ms after navigation start.
The frames while the solver works on a hard deal (the game's deal 84, 1.27 M
positions to prove it lost, as "Winnable deals only" or the hint may meet):
every animation frame's main-thread time, from a wrapper of
requestAnimationFrame, until the page's driver says the solve is done.
Usage: /usr/bin/python3 bench/web/measure.py [--first | --solve] [SITE_DIR]
(default build/web/site; --first: only the size and the first frames;
--solve: only the frames while solving)."""

import gzip
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from cdp import Browser, Site  # noqa: E402

ARGS = [a for a in sys.argv[1:] if a not in ("--first", "--solve")]
ONLY_FIRST = "--first" in sys.argv[1:]
ONLY_SOLVE = "--solve" in sys.argv[1:]
HARD_DEAL = 84
SITE = ARGS[0] if ARGS else "build/web/site"
RUNS = 7


def sizes():
    total_raw = total_gz = 0
    for name in ("velmora.wasm", "velmora.js"):
        with open(os.path.join(SITE, name), "rb") as f:
            data = f.read()
        gz = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += gz
        print("  %-13s %8d bytes, %8d gzipped" % (name, len(data), gz))
    print("size: wasm + loader %d bytes, %d gzipped (target 1.5 MB = 1572864)" % (total_raw, total_gz))
    # The font is WOFF2, compressed already: served as it is.
    fonts = sum(os.path.getsize(os.path.join(SITE, n)) for n in ("DejaVuSans.woff2", "DejaVuSans-Bold.woff2"))
    print("size: with the font (%d bytes) %d" % (fonts, total_gz + fonts))


FIRST_FRAME = """(() => {
  const t = window.velmora.timings;
  return {frame: window.velmora.firstFrame, loaded: t.loaded, prepared: t.prepared, fonts: t.fonts,
          started: t.started};
})()"""


def report(name, runs):
    def med(k):
        return statistics.median(r[k] for r in runs)
    print("  %s: first frame median %.1f ms %s (target 300); module compiled at %.1f, pictures made at %.1f, "
          "font loaded at %.1f, game started at %.1f" % (name, med("frame"), [round(r["frame"]) for r in runs],
                                                         med("loaded"), med("prepared"), med("fonts"), med("started")))


def first_frames(site):
    cold, warm = [], []
    load = os.getloadavg()[0]
    for _ in range(RUNS):
        b = Browser()  # a fresh profile: nothing cached
        try:
            b.viewport(390, 844, 3)
            b.open(site.url + "?measure")
            cold.append(b.evaluate(FIRST_FRAME))
            b.open(site.url + "?measure&again")  # from the service worker's copy
            warm.append(b.evaluate(FIRST_FRAME))
        finally:
            b.close()
    print("first frame after navigation start, 390x844 @3x, load average %.1f to %.1f:" % (load, os.getloadavg()[0]))
    report("cold", cold)
    report("warm", warm)


def touch(b, kind, x, y):
    points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 5, "radiusY": 5, "force": 0.5}]
    b.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)


def drag_frames(site):
    per_run, painted_still = [], []
    for _ in range(3):
        b = Browser()
        try:
            b.viewport(360, 800, 3)  # 1080 x 2400 device pixels
            b.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
            b.open(site.url + "?driven&measure")
            for line in ("set FirstTime 0", "wait 3.6", "click PlayBtn", "wait 2.4"):
                b.evaluate("window.velmora.run(%s)" % json.dumps(line))
            ax, ay = b.evaluate("window.velmora.run('where slot 22')")
            bx, by = b.evaluate("window.velmora.run('where slot 25')")
            b.evaluate("window.velmora.drive(false)")
            time.sleep(1.0)
            # A still table: no frames at all.
            before = b.evaluate("window.velmora.frames()")
            time.sleep(1.5)
            painted_still.append(b.evaluate("window.velmora.frames()") - before)
            skip = len(b.evaluate("window.velmora.frameTimes()"))
            dpr = 3.0
            touch(b, "touchStart", ax / dpr, ay / dpr)
            for i in range(1, 61):
                t = i / 60
                touch(b, "touchMove", (ax + (bx - ax) * t) / dpr, (ay + (by - ay) * t) / dpr)
                time.sleep(1 / 60)
            touch(b, "touchEnd", bx / dpr, by / dpr)
            times = b.evaluate("window.velmora.frameTimes()")[skip:]
            drawn = b.evaluate("document.getElementById('game').width + 'x' + document.getElementById('game').height")
            per_run.append(statistics.median(times))
            print("  drag run: %d frames at %s, median %.2f ms, max %.2f ms" %
                  (len(times), drawn, statistics.median(times), max(times)))
        finally:
            b.close()
    print("drag frame main-thread ms: median of runs %.2f (target 8)" % statistics.median(per_run))
    print("frames painted by a still table in 1.5 s: %s" % painted_still)


TIME_FRAMES = """(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__frames = [];
  window.requestAnimationFrame = (cb) => raf((t) => {
    const start = performance.now();
    cb(t);
    window.__frames.push(performance.now() - start);
  });
})();"""


def solve_frames(site):
    longest, typical = [], []
    for _ in range(RUNS):
        b = Browser()
        try:
            b.viewport(390, 844, 1)
            b.send("Page.addScriptToEvaluateOnNewDocument", source=TIME_FRAMES)
            b.open(site.url + "?driven")
            for line in ("set FirstTime 0", "wait 3.6"):
                b.evaluate("window.velmora.run(%s)" % json.dumps(line))
            b.evaluate("window.velmora.drive(false)")
            time.sleep(1.0)  # a still home screen
            b.evaluate("window.__frames.length = 0")
            b.evaluate("window.velmora.run('solve %d')" % HARD_DEAL)
            b.wait_for("(window.velmora.dump().solve || {}).done", timeout=60)
            frames = b.evaluate("window.__frames")
            answer = b.evaluate("window.velmora.dump().solve")
            longest.append(max(frames))
            typical.append(statistics.median(frames))
            print("  solve run: %s in %d positions, %.0f ms of solving over %d frames: median %.2f ms, longest %.2f ms"
                  % (answer["verdict"], answer["nodes"], answer["ms"], len(frames), typical[-1], longest[-1]))
        finally:
            b.close()
    print("frames while solving deal %d: longest median of runs %.1f ms, typical %.2f ms"
          % (HARD_DEAL, statistics.median(longest), statistics.median(typical)))


if __name__ == "__main__":
    site = Site(SITE)
    try:
        if not ONLY_SOLVE:
            sizes()
            first_frames(site)
        if not ONLY_FIRST and not ONLY_SOLVE:
            drag_frames(site)
        if not ONLY_FIRST:
            solve_frames(site)
    finally:
        site.close()
