"""The browser host in a real headless Chromium, over its DevTools protocol.
Usage: /usr/bin/python3 browser_test.py SITE_DIR VELMORA_BINARY FIRST_DEAL_SCRIPT
(Debian's python3, for its python3-websocket). Screenshots go to
$VELMORA_WEB_SHOTS when set."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, Site  # noqa: E402

SITE, VELMORA, FIRST_DEAL = sys.argv[1:4] if len(sys.argv) >= 4 else (None, None, None)
PORTRAIT, LANDSCAPE = (390, 844), (844, 390)
STAMP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "web",
                     "StampServiceWorker.cmake")
TO_TABLE = ["set FirstTime 0", "wait 3.6", "click PlayBtn", "wait 2.4"]


def script_lines(path):
    with open(path) as f:
        return [l for l in (line.split("#")[0].strip() for line in f) if l]


def desktop_dumps(lines):
    """The headless desktop run's dumps for the same lines."""
    out = subprocess.run([VELMORA, "--headless", "--script", "-"], input="\n".join(lines) + "\n",
                         capture_output=True, text=True, timeout=120, check=True).stdout
    return [json.loads(l) for l in out.splitlines() if l.startswith("{")]


class BrowserHost(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(SITE)
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.site.close()

    def fresh(self, stored=None, driven=True, size=PORTRAIT, scale=1.0, before_start=None):
        """A new page load whose localStorage holds `stored` (None: nothing),
        with the script `before_start` run in the page before its own."""
        b = self.browser
        b.viewport(*size, scale)
        # A page of the same origin without the game, so no game writes the
        # store behind our back as it is left.
        b.send("Page.navigate", url=self.site.url + "manifest.webmanifest")
        b.wait_for("document.readyState === 'complete' && !window.velmora")
        b.evaluate("localStorage.clear()")
        if stored is not None:
            b.evaluate("localStorage.setItem('velmora.prefs', %s)" % json.dumps(stored))
        b.events.clear()
        added = b.send("Page.addScriptToEvaluateOnNewDocument", source=before_start) if before_start else None
        try:
            b.open(self.site.url + ("?driven" if driven else ""))
            b.wait_for("window.velmora.clips > 0")  # the sounds follow the first frame
        finally:
            if added:
                b.send("Page.removeScriptToEvaluateOnNewDocument", identifier=added["identifier"])

    def run_lines(self, lines):
        dumps = []
        for line in lines:
            value = self.browser.evaluate("window.velmora.run(%s)" % json.dumps(line))
            if line == "dump":
                dumps.append(value)
        return dumps

    def dump(self):
        return self.browser.evaluate("window.velmora.dump()")

    def test_loads_without_errors_showing_the_splash_then_home(self):
        self.fresh(driven=False)
        first = self.dump()
        self.assertTrue(first["panels"]["SplashPanel"], first["panels"])
        self.assertFalse(first["panels"]["HomePanel"])
        # The sounds are made after the first frame: the six effects (the music is off).
        self.assertEqual(self.browser.evaluate("window.velmora.clips"), 6)
        # Real time, as a player sees it: home follows the splash by itself.
        self.browser.wait_for("window.velmora.dump().panels.HomePanel", timeout=20)
        self.assertFalse(self.dump()["panels"]["SplashPanel"])
        # Every text is drawn in the font the page ships, loaded before the first line.
        faces = self.browser.evaluate("[...document.fonts].filter(f => f.family.includes('Velmora Sans'))"
                                      ".map(f => [f.weight, f.status])")
        self.assertEqual(sorted(faces), [["400", "loaded"], ["700", "loaded"]])
        self.assertEqual(self.browser.evaluate("window.velmora.textsBeforeFont"), 0)
        # The text canvas sees the page's face: not the monospace it would fall back to.
        widths = self.browser.evaluate(
            "['30px \"Velmora Sans\", monospace', '30px monospace'].map(f => {"
            " const x = new OffscreenCanvas(1, 1).getContext('2d'); x.font = f;"
            " return x.measureText('Relax and play').width; })")
        self.assertNotEqual(widths[0], widths[1])
        self.assertEqual(self.browser.console(("error",)), [])

    def test_the_first_deal_won_by_touch_scores_as_the_desktop_and_its_records_survive_a_reload(self):
        lines = script_lines(FIRST_DEAL)
        self.fresh()
        web = self.run_lines(lines)
        desk = desktop_dumps(lines)
        self.assertEqual(len(web), len(desk))
        self.assertTrue(web[-1]["isGameCompleted"])
        for key in ("gameState", "score", "moves", "timeToSolve", "texts", "stats", "win", "prefs"):
            self.assertEqual(web[-1][key], desk[-1][key], key)
        # Every move's table, not only the end.
        for i, (w, d) in enumerate(zip(web, desk)):
            self.assertEqual((w["slots"], w["score"], w["topArrayCounter"]),
                             (d["slots"], d["score"], d["topArrayCounter"]), "dump %d" % i)
        records = web[-1]["prefs"]
        self.browser.open(self.site.url + "?driven")
        after = self.dump()["prefs"]
        for key, value in records.items():
            if key != "Orient":
                self.assertEqual(after.get(key), value, key)
        self.assertEqual(self.browser.console(("error",)), [])

    def set_aside(self):
        """The store's copies set aside, by key."""
        return self.browser.evaluate(
            "Object.fromEntries(Object.keys(localStorage).filter(k => k.startsWith('velmora.prefs.corrupt-'))"
            ".map(k => [k, localStorage.getItem(k)]))")

    def test_a_corrupt_store_starts_from_the_defaults_is_set_aside_and_says_so(self):
        self.fresh()
        defaults = self.dump()["prefs"]
        corrupt = "not our preferences\nFirstTime=zero\n"
        self.fresh(stored=corrupt)
        self.assertEqual(self.dump()["prefs"], defaults)
        warnings = [w for w in self.browser.console(("warning",)) if "preferences could not all be read" in w]
        self.assertEqual(len(warnings), 1, self.browser.console(("warning", "error", "log")))
        self.assertIn("starting from the defaults", warnings[0])
        # The original text is kept under a key of its own, which the warning names.
        aside = self.set_aside()
        self.assertEqual(list(aside.values()), [corrupt])
        self.assertIn('"%s"' % next(iter(aside)), warnings[0])
        self.assertNotEqual(self.browser.evaluate("localStorage.getItem('velmora.prefs')"), corrupt)
        # A store with one bad line keeps the rest, and its original too.
        one_bad = "# velmora preferences v1\nBgMusic=0\nFirstTime=zero\n"
        self.fresh(stored=one_bad)
        self.assertEqual(self.dump()["prefs"].get("BgMusic"), 0)
        self.assertEqual(list(self.set_aside().values()), [one_bad])
        self.assertEqual(self.browser.console(("error",)), [])
        # Where no copy can be kept, the stored text is left as it is.
        self.fresh(stored=one_bad, before_start="Storage.prototype.setItem = function () {"
                   " throw new DOMException('full', 'QuotaExceededError'); }")
        self.assertEqual(self.dump()["prefs"].get("BgMusic"), 0)
        self.run_lines(["set BgMusic 1"])
        self.assertEqual(self.browser.evaluate("localStorage.getItem('velmora.prefs')"), one_bad)
        self.assertTrue(any("in memory only" in w for w in self.browser.console(("warning",))))

    def test_a_game_in_progress_comes_back_after_a_reload(self):
        lines = script_lines(FIRST_DEAL)
        self.fresh()
        # Four pairs off the table, a selection cleared and a card flown back.
        played = self.run_lines(lines[:lines.index("tap slot 16")] + ["dump"])[-1]
        self.assertGreater(played["score"], 0)
        self.browser.open(self.site.url + "?driven")
        home = self.run_lines(["wait 3.6", "dump"])[-1]
        self.assertTrue(home["panels"]["HomePanel"], home["panels"])
        back = self.run_lines(["click ContinueBtn", "wait 0.5", "dump"])[-1]
        for key in ("slots", "score", "moves", "topArrayCounter", "closeDeckArray", "gameState"):
            self.assertEqual(back[key], played[key], key)
        self.assertEqual(self.browser.console(("error",)), [])
        # A saved text that cannot be read is set aside, said in the console, and Play stands alone.
        self.fresh(stored=self.browser.evaluate("localStorage.getItem('velmora.prefs')"),
                   before_start="localStorage.setItem('velmora.save', 'not a saved game')")
        self.run_lines(["wait 3.6"])
        with self.assertRaisesRegex(RuntimeError, "ContinueBtn"):
            self.run_lines(["click ContinueBtn"])
        aside = self.browser.evaluate("Object.keys(localStorage).filter(k => k.startsWith('velmora.save.corrupt-'))"
                                      ".map(k => localStorage.getItem(k))")
        self.assertEqual(aside, ["not a saved game"])
        self.assertIsNone(self.browser.evaluate("localStorage.getItem('velmora.save')"))
        self.assertTrue(any("set aside" in w for w in self.browser.console(("warning",))))

    def leaderboard(self):
        return self.run_lines(["click LeaderboardBtn", "wait 0.1", "dump"])[-1]["leaderboard"]

    def test_the_leaderboard_signs_in_then_shows_the_wins_kept_in_the_page(self):
        lines = script_lines(FIRST_DEAL)
        self.assertEqual(lines[:len(TO_TABLE)], TO_TABLE)
        self.fresh()
        self.run_lines(TO_TABLE)
        # The first press signs in, the next opens the screen, as on the desktop.
        first = self.leaderboard()
        self.assertTrue(first["signedIn"])
        self.assertFalse(first["screenShown"])
        shown = self.leaderboard()
        self.assertTrue(shown["screenShown"])
        # Signing in the first time reports the count the player has: none yet.
        self.assertEqual(shown["lines"], ["#1  player  0 wins", "", "", "You: #1, 0 wins"] * 3)
        self.run_lines(["click LeaderboardCloseBtn", "wait 0.3"])
        self.run_lines(lines[len(TO_TABLE):])
        self.assertEqual(self.dump()["prefs"]["TotalWins"], 1)
        # The win is in the page's book, and its screen shows it after a reload.
        self.browser.open(self.site.url + "?driven")
        self.run_lines(["wait 3.6", "click PlayBtn", "wait 2.4"])
        self.leaderboard()
        board = self.leaderboard()
        self.assertTrue(board["screenShown"])
        self.assertEqual(board["lines"], ["#1  player  1 win", "", "", "You: #1, 1 win"] * 3)
        stored = self.browser.evaluate("localStorage.getItem('velmora.scores')").splitlines()
        self.assertEqual(stored[0], "# velmora scores v1")
        self.assertEqual([l.split(" ")[0] for l in stored[1:]], ["0", "1", "1"])
        self.assertEqual(self.browser.console(("error",)), [])

    def test_a_corrupt_score_book_keeps_its_readable_scores_and_sets_the_original_aside(self):
        # Two old scores: the best stays for all time, neither is of today or this week.
        book = "# velmora scores v1\n12 1000 VELMORA-LB-0000001\ntwelve wins\n5 2000 VELMORA-LB-0000001\n"
        self.fresh(stored="# velmora preferences v1\nIsFirstTimeGPGS=1\nTotalWins=9\n",
                   before_start="localStorage.setItem('velmora.scores', %s)" % json.dumps(book))
        self.run_lines(TO_TABLE)
        self.leaderboard()
        board = self.leaderboard()
        # Signing in reports the 9 wins stored in the preferences, today.
        self.assertEqual(board["lines"], ["#1  player  9 wins", "", "", "You: #1, 9 wins"] * 2 +
                         ["#1  player  12 wins", "", "", "You: #1, 12 wins"])
        aside = self.browser.evaluate("Object.keys(localStorage).filter(k => k.startsWith('velmora.scores.corrupt-'))"
                                      ".map(k => localStorage.getItem(k))")
        self.assertEqual(aside, [book])
        stored = self.browser.evaluate("localStorage.getItem('velmora.scores')").splitlines()
        # The old 5 is not the best: dropped; the old 12 is kept for all time.
        self.assertEqual([l.split(" ")[0] for l in stored[1:]], ["12", "9"])
        warnings = self.browser.console(("warning",))
        self.assertTrue(any("scores could not all be read" in w and "corrupt-" in w for w in warnings), warnings)

    def test_only_https_and_mailto_links_open(self):
        self.fresh(before_start="window.__opened = [];"
                   " window.open = (url, target, features) => { window.__opened.push([url, target, features]); }")
        self.run_lines(["set FirstTime 0", "wait 3.6", "click TermsBtn", "click PrivacyBtn"])
        opened = self.browser.evaluate("window.__opened")
        self.assertEqual(opened, [["https://velmora.example/terms", "_blank", "noopener"],
                                  ["https://velmora.example/privacy", "_blank", "noopener"]])
        cases = [("https://velmora.example/a?b=c#d", True), ("mailto:help@velmora.example?subject=Hi%20there", True),
                 ("http://velmora.example/", False), ("javascript:alert(1)", False),
                 ("data:text/html,<b>hi</b>", False), ("file:///etc/passwd", False), ("HTTPS://velmora.example/", False),
                 ("https://velmora.example/a b", False), ("https://", False), ("mailto:", False), ("", False)]
        for url, opens in cases:
            with self.subTest(url=url):
                self.browser.evaluate("window.__opened = []")
                self.run_lines(["link " + url])
                log = self.dump()["log"]
                self.assertEqual(self.browser.evaluate("window.__opened.map(o => o[0])"), [url] if opens else [])
                self.assertEqual(any("Refused to open a link" in l for l in log), not opens, log)

    def sound(self):
        return self.browser.evaluate("window.velmora.sound()")

    def touch_corner(self):
        """A touch of the browser's own (a trusted event, which lets sound start) where nothing is."""
        for kind in ("touchStart", "touchEnd"):
            points = [] if kind == "touchEnd" else [{"x": 3, "y": 3, "id": 1, "radiusX": 2, "radiusY": 2}]
            self.browser.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def test_sound_starts_on_the_first_touch(self):
        self.fresh(stored="# velmora preferences v1\nBgMusic=1\nFirstTime=0\n")
        self.run_lines(["wait 3.6"])
        # The music is asked for at the start, but no sound may begin before a touch.
        before = self.sound()
        self.assertIsNone(before["context"])
        self.assertEqual(before["started"], [])
        self.assertTrue(before["waiting"], before)
        self.touch_corner()
        self.browser.wait_for("window.velmora.sound().context === 'running'"
                              " && window.velmora.sound().started.length > 0")
        started = self.sound()["started"]
        self.assertEqual([loop for _, loop in started], [True])  # the music, as the touch came
        self.run_lines(["click PlayBtn", "wait 0.2"])
        clicks = self.sound()["started"][len(started):]
        self.assertTrue(clicks and not any(loop for _, loop in clicks), clicks)

    # The page's Notification is recorded rather than shown, with the real
    # permission behind it (set through CDP); timers of more than a minute
    # (the reminder's, due at 17:00) are kept for the test to run.
    NOTIFICATIONS_RECORDED = """(() => {
      const Real = window.Notification, set = window.setTimeout, clear = window.clearTimeout;
      window.__shown = []; window.__asked = 0; window.__later = [];
      function Recorded(title, options) { window.__shown.push([title, options.body]); }
      Object.defineProperty(Recorded, "permission", {get: () => Real.permission});
      Recorded.requestPermission = () => { window.__asked++; return Real.requestPermission(); };
      window.Notification = Recorded;
      window.setTimeout = (f, ms, ...rest) => {
        if (!(ms > 60000)) return set(f, ms, ...rest);
        const id = set(() => {}, 0);
        window.__later.push({id, f, at: Date.now() + ms});
        return id;
      };
      window.clearTimeout = (id) => { window.__later = window.__later.filter(l => l.id !== id); clear(id); };
    })();"""

    def set_notifications(self, setting):
        origin = self.site.url.rstrip("/")
        if setting == "default":
            self.browser.send("Browser.resetPermissions")
        else:
            self.browser.send("Browser.setPermission", permission={"name": "notifications"}, setting=setting,
                              origin=origin)

    def reminders_due(self):
        """The local times (to the minute) at which the kept reminders are due."""
        return self.browser.evaluate("window.__later.map(l => { const d = new Date(Math.round(l.at / 60000) * 60000);"
                                     " return d.getHours() + ':' + String(d.getMinutes()).padStart(2, '0'); })")

    def test_the_reminder_is_shown_when_notifications_are_granted_and_never_when_denied(self):
        reminder = [["Velmora", "Relax and play some Pyramid Solitaire."]]
        try:
            with self.subTest("granted"):
                self.set_notifications("granted")
                self.fresh(before_start=self.NOTIFICATIONS_RECORDED)
                self.run_lines(["set FirstTime 0", "wait 3.6", "pause"])
                self.assertEqual(self.reminders_due(), ["17:00"])
                self.browser.evaluate("window.__later.forEach(l => l.f())")
                self.assertEqual(self.browser.evaluate("window.__shown"), reminder)
                self.run_lines(["resume"])  # back in the game: the reminder is called off
                self.assertEqual(self.reminders_due(), [])
            with self.subTest("denied"):
                self.set_notifications("denied")
                self.fresh(before_start=self.NOTIFICATIONS_RECORDED)
                self.run_lines(["set FirstTime 0", "wait 3.6", "pause"])
                self.assertEqual(self.reminders_due(), [])
                self.run_lines(["resume"])
                self.touch_corner()
                self.run_lines(["pause"])
                self.assertEqual(self.browser.evaluate("[window.__shown, window.__asked, window.__later.length]"),
                                 [[], 0, 0])
            with self.subTest("not asked yet"):
                self.set_notifications("default")
                self.fresh(before_start=self.NOTIFICATIONS_RECORDED)
                self.run_lines(["set FirstTime 0", "wait 3.6"])
                self.touch_corner()  # the game has wanted no reminder yet: nothing to ask
                self.run_lines(["pause"])
                self.assertEqual(self.reminders_due(), [])
                self.run_lines(["resume"])
                self.assertEqual(self.browser.evaluate("window.__asked"), 0)
                self.touch_corner()  # asked once, at the touch after the game wanted one
                self.browser.wait_for("window.__asked === 1")
                self.touch_corner()
                self.set_notifications("granted")
                self.run_lines(["pause"])
                self.assertEqual(self.reminders_due(), ["17:00"])
                self.assertEqual(self.browser.evaluate("[window.__shown, window.__asked]"), [[], 1])
        finally:
            self.set_notifications("default")

    def test_the_game_starts_offline_from_its_service_worker(self):
        site = Site(SITE)
        b = self.browser
        try:
            b.viewport(*PORTRAIT)
            b.open(site.url)
            # Installed: the worker has cached the page's files and controls the page.
            b.wait_for("navigator.serviceWorker.controller !== null")
        finally:
            site.close()  # nothing answers on the network from here on
        b.send("Network.enable")
        b.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
               uploadThroughput=-1)
        try:
            b.open(site.url)
            self.assertTrue(self.dump()["panels"]["SplashPanel"])
            b.wait_for("window.velmora.dump().panels.HomePanel", timeout=20)
            faces = b.evaluate("[...document.fonts].filter(f => f.family.includes('Velmora Sans')).map(f => f.status)")
            self.assertEqual(faces, ["loaded", "loaded"])
        finally:
            b.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                   uploadThroughput=-1)
            b.send("Network.disable")

    def test_each_build_has_a_cache_of_its_own_and_activating_drops_the_old_ones(self):
        with open(os.path.join(SITE, "sw.js")) as f:
            name = re.search(r'const CACHE = "([^"]*)";', f.read()).group(1)
        version = subprocess.run([VELMORA, "--version"], capture_output=True, text=True, check=True).stdout.split()[1]
        self.assertRegex(name, r"^velmora-%s-[0-9a-f]{16}$" % re.escape(version))
        # The name follows the module: one byte more, another name; the same files, the same name.
        with tempfile.TemporaryDirectory() as copy:
            for n in ("velmora.wasm", "velmora.js", "index.html", "manifest.webmanifest", "sw.js"):
                shutil.copy(os.path.join(SITE, n), copy)
            self.assertEqual(self.stamped(copy, version), name)
            with open(os.path.join(copy, "velmora.wasm"), "ab") as f:
                f.write(b"\0")
            self.assertNotEqual(self.stamped(copy, version), name)
        # A page that had an older release's caches: the new worker's activate deletes them.
        site = Site(SITE)
        b = self.browser
        try:
            b.viewport(*PORTRAIT)
            b.send("Page.navigate", url=site.url + "manifest.webmanifest")
            b.wait_for("document.readyState === 'complete'")
            old = ["velmora-v1", "velmora-0.0.9-0123456789abcdef"]
            b.evaluate("Promise.all(%s.map(k => caches.open(k).then(c => c.put('velmora.js', new Response('old')))))"
                       " .then(() => caches.keys())" % json.dumps(old))
            self.assertEqual(sorted(b.evaluate("caches.keys()")), sorted(old))
            b.open(site.url)
            b.wait_for("navigator.serviceWorker.controller !== null")
            self.assertEqual(b.evaluate("caches.keys()"), [name])
            self.assertTrue(b.evaluate("caches.open(%s).then(c => c.match('velmora.wasm')).then(r => !!r)"
                                       % json.dumps(name)))
        finally:
            site.close()

    @staticmethod
    def stamped(site, version):
        """The cache name the build's stamp gives the site's files."""
        subprocess.run(["cmake", "-DSITE=" + site, "-DVERSION=" + version, "-P", STAMP], check=True,
                       capture_output=True)
        with open(os.path.join(site, "sw.js")) as f:
            return re.search(r'const CACHE = "([^"]*)";', f.read()).group(1)

    def test_turning_the_viewport_gives_the_landscape_layout(self):
        self.fresh()
        self.run_lines(TO_TABLE)
        stock = self.browser.evaluate("window.velmora.run('where stock')")
        bottom = self.browser.evaluate("window.velmora.run('where slot 21')")
        self.assertEqual(self.dump()["prefs"]["Orient"], 0)
        # Portrait: the stock lies below the pyramid's bottom row.
        self.assertGreater(stock[1], bottom[1])
        self.shot("table-portrait.png")
        self.browser.viewport(*LANDSCAPE)
        self.browser.wait_for("window.velmora.run('frames 2') && window.velmora.dump().prefs.Orient === 1")
        self.run_lines(["wait 1"])
        stock = self.browser.evaluate("window.velmora.run('where stock')")
        bottom = self.browser.evaluate("window.velmora.run('where slot 21')")
        # Landscape: the stock stands beside the pyramid, above its bottom row.
        self.assertLess(stock[1], bottom[1])
        self.assertGreater(self.browser.evaluate("document.getElementById('game').width"),
                           self.browser.evaluate("document.getElementById('game').height"))
        self.shot("table-landscape.png")
        self.assertEqual(self.browser.console(("error",)), [])

    def test_painting_only_the_damage_leaves_the_canvas_as_a_full_repaint_would(self):
        self.fresh(scale=2.0)
        # Taps, a drag, cards flying off and a stock draw, each frame painted
        # over the last one's pixels.
        self.run_lines(script_lines(FIRST_DEAL)[:30])
        pixels = ("(() => { const c = document.getElementById('game');"
                  " return c.getContext('2d').getImageData(0, 0, c.width, c.height).data; })()")
        settle = "new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))"
        self.browser.evaluate(settle)
        self.browser.evaluate("window.__before = %s, 1" % pixels)
        self.browser.evaluate("window.velmora.repaint()")
        self.browser.evaluate(settle)
        differing = self.browser.evaluate(
            "(() => { const a = window.__before, b = %s; let n = 0;"
            " for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) n++; return n; })()" % pixels)
        self.assertEqual(differing, 0)

    def test_a_still_table_paints_no_frames(self):
        self.fresh(driven=False)
        self.browser.wait_for("window.velmora.dump().panels.HomePanel", timeout=20)
        self.browser.evaluate("new Promise(r => setTimeout(r, 1500))")  # the home screen settles
        before = self.browser.evaluate("window.velmora.frames()")
        self.browser.evaluate("new Promise(r => setTimeout(r, 1000))")
        self.assertEqual(self.browser.evaluate("window.velmora.frames()"), before)

    def shot(self, name):
        folder = os.environ.get("VELMORA_WEB_SHOTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            self.browser.screenshot(os.path.join(folder, name))


if __name__ == "__main__":
    if not FIRST_DEAL:
        sys.exit(__doc__)
    unittest.main(argv=sys.argv[:1], verbosity=2)
