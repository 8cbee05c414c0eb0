"""A headless Chromium driven over its DevTools protocol, and a static server
for the page. Needs Debian's python3-websocket: run with /usr/bin/python3."""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


def _read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


class Site:
    """Serves a folder on 127.0.0.1 at a free port, on a thread of its own."""

    def __init__(self, folder):
        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              ".wasm": "application/wasm", ".js": "text/javascript",
                              ".webmanifest": "application/manifest+json"}

            def log_message(self, *args):
                pass

            def do_GET(self):
                # The browser asks for it on pages that name no icon (the
                # tests' stand-in pages): nothing, rather than a 404 error.
                if self.path == "/favicon.ico":
                    self.send_response(204)
                    self.end_headers()
                    return
                super().do_GET()

        handler = functools.partial(Handler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """One headless Chromium with a fresh profile and one page."""

    def __init__(self, timeout=30):
        self.profile = tempfile.mkdtemp(prefix="velmora-chromium-")
        args = [shutil.which("chromium") or "chromium", "--headless", "--disable-gpu", "--disable-quic",
                "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-default-browser-check", "--mute-audio",
                "--remote-debugging-port=0", "--user-data-dir=" + self.profile, "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + timeout
        while "\n" not in _read(port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        port = int(_read(port_file).split("\n")[0])
        pages = []
        while not pages:
            targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
            pages = [t for t in targets if t.get("type") == "page"]
            if not pages:
                time.sleep(0.05)
        self.ws = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=timeout,
                                              suppress_origin=True)
        self.next_id = 0
        self.events = []
        for domain in ("Page", "Runtime", "Log"):
            self.send(domain + ".enable")

    def send(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression):
        """The expression's value, awaited when it is a promise; page errors raise."""
        r = self.send("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in r:
            d = r["exceptionDetails"]
            raise RuntimeError(d.get("exception", {}).get("description") or d.get("text"))
        return r["result"].get("value")

    def wait_for(self, expression, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for " + expression)
            time.sleep(0.02)

    def viewport(self, width, height, scale=1.0):
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=True, screenOrientation={"type": "portraitPrimary" if height >= width else
                                                  "landscapePrimary", "angle": 0 if height >= width else 90})

    def open(self, url):
        self.send("Page.navigate", url=url)
        self.wait_for("window.velmora && window.velmora.firstFrame > 0")

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def console(self, levels=("error",)):
        """Console lines and page errors seen so far at those levels."""
        self.send("Runtime.evaluate", expression="0")  # collects events that are waiting
        out = []
        for e in self.events:
            if e["method"] == "Runtime.consoleAPICalled" and e["params"]["type"] in levels:
                out.append(" ".join(str(a.get("value", a.get("description"))) for a in e["params"]["args"]))
            elif e["method"] == "Runtime.exceptionThrown" and "error" in levels:
                d = e["params"]["exceptionDetails"]
                out.append(" ".join(filter(None, (d.get("text"), d.get("exception", {}).get("description"),
                                                  d.get("url")))) or "exception")
            elif e["method"] == "Log.entryAdded" and e["params"]["entry"]["level"] in levels:
                entry = e["params"]["entry"]
                out.append(" ".join(filter(None, (entry["text"], entry.get("url")))))
        return out

    def close(self):
        try:
            if getattr(self, "ws", None):
                self.ws.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.profile, ignore_errors=True)
