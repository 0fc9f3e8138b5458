"""The web build in Debian's Chromium, headless, driven over its DevTools protocol: a local server
for build-web/, the browser, the page's keys, mouse and screenshots, and pictures compared."""

import base64
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket

CHROMIUM = "/usr/bin/chromium"
# The page's bar under the canvas: a viewport this much taller than the game shows it 1:1.
BAR = 32
WIDTH, HEIGHT = 1024, 875


class Server:
    """build-web/ on 127.0.0.1 at a port of its own, as make web-run serves it. folder may be
    changed at any time, as a site puts a new build up: each request is answered from the folder
    of its moment."""

    def __init__(self, folder):
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), _QuietHandler)
        self.httpd.folder = folder
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def folder(self):
        return self.httpd.folder

    @folder.setter
    def folder(self, folder):
        self.httpd.folder = folder

    def url(self, query=""):
        return "http://127.0.0.1:%d/index.html%s" % (self.port, query)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def translate_path(self, path):
        # The server's folder as the request comes: the browser opens connections ahead of its
        # requests, and one may have been taken before the folder changed.
        self.directory = self.server.folder
        return super().translate_path(path)

    def log_message(self, *args):
        pass


class Tab:
    """One page of the browser, driven over a connection of its own."""

    def __init__(self, port, page):
        self.port = port
        self.target = page["id"]
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=60,
                                                  suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT + BAR,
                  deviceScaleFactor=1, mobile=False)
        # The page is the one in front, as a player's is: the game hears keys only while it has
        # the focus.
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if message.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", "")) for a in message["params"]["args"]))
            elif message.get("method") == "Page.javascriptDialogOpening":
                # Leaving the editor asks first; the tests always leave.
                self.next_id += 1
                self.socket.send(json.dumps({"id": self.next_id, "method": "Page.handleJavaScriptDialog",
                                             "params": {"accept": True}}))
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.console.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, seconds=60, what=None):
        deadline = time.time() + seconds
        while time.time() < deadline:
            try:
                value = self.evaluate(expression)
            except RuntimeError as error:
                # A page that reloads between two looks has no page to ask for a moment: not yet.
                if "navigated or closed" not in str(error) and "context" not in str(error):
                    raise
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError("timed out waiting for %s; console:\n%s" % (what or expression,
                                                                         "\n".join(self.console[-20:])))

    def open(self, url):
        self.call("Page.navigate", url=url)
        self.wait_for("window.driftleStarted === true", what="the game to start")

    def picture(self):
        """What the canvas alone shows now, in its own pixels, as the bytes of a PNG file: the same
        bytes for the same pixels."""
        result = self.call("Page.captureScreenshot", format="png",
                           clip={"x": 0, "y": 0, "width": WIDTH, "height": HEIGHT, "scale": 1})
        return base64.b64decode(result["data"])

    def screenshot(self, path):
        """The canvas alone, in its own pixels, as a PNG file."""
        with open(path, "wb") as out:
            out.write(self.picture())

    def wait_for_picture(self, what, before=None, seconds=60):
        """Waits until the canvas shows a picture other than before (a picture's bytes), that holds
        still from one look to the next and has more than one colour (a canvas never drawn in has
        one); returns it. What the game does with a key shows so, and a key after it is sure to
        come in a later pass."""
        deadline = time.time() + seconds
        last = None
        while time.time() < deadline:
            shown = self.picture()
            if shown == last and shown != before and colours(shown) > 1:
                return shown
            last = shown
            time.sleep(0.05)
        raise AssertionError("timed out waiting for the page to show %s; console:\n%s"
                             % (what, "\n".join(self.console[-20:])))

    KEYS = {"Enter": ("Enter", 13, "\r"), "D": ("KeyD", 68, "d"), "A": ("KeyA", 65, "a"),
            "W": ("KeyW", 87, "w"), "L": ("KeyL", 76, "l"), "Escape": ("Escape", 27, ""),
            "F2": ("F2", 113, ""), "Right": ("ArrowRight", 39, ""), "4": ("Digit4", 52, "4"),
            "5": ("Digit5", 53, "5"), "O": ("KeyO", 79, "o"), "S": ("KeyS", 83, "s")}

    def key(self, name, down):
        code, key_code, text = self.KEYS[name]
        params = {"type": "keyDown" if down else "keyUp", "code": code, "windowsVirtualKeyCode": key_code,
                  "nativeVirtualKeyCode": key_code, "key": text if len(text) == 1 else code}
        if name == "Enter":
            params["key"] = "Enter"
        if down and text:
            params["text"] = text
        self.call("Input.dispatchKeyEvent", **params)

    def tap(self, name):
        """The key pressed and let go at once: the game keeps a press it did not see held for its
        next pass. What follows waits for what the key does."""
        self.key(name, True)
        self.key(name, False)

    def click(self, x, y):
        """Each call returns once the page has had the event, and the game takes a click where it
        was made."""
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            params = {"type": kind, "x": x, "y": y, "button": "left" if kind != "mouseMoved" else "none"}
            if kind != "mouseMoved":
                params["clickCount"] = 1
            self.call("Input.dispatchMouseEvent", **params)

    def touch_screen(self):
        """From the next page loaded on, the browser is a touch screen's: fingers come as touch
        events, and no mouse comes of them."""
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.fingers = {}

    def touch(self, *fingers):
        """The fingers on the page from now on, each (id, x, y): one not on it before goes down,
        one on it before and not given now lifts, one given again moves. Returns once the page has
        had the events."""
        now = {finger: (x, y) for finger, x, y in fingers}
        before = getattr(self, "fingers", {})
        points = lambda keep: [{"x": x, "y": y, "id": finger} for finger, (x, y) in keep.items()]
        # An end lifts every finger and names none, and a start puts down those it adds: a finger
        # lifted while others stay lifts them all, and those that stay go down again at once.
        staying = {finger: place for finger, place in now.items() if finger in before}
        if len(staying) < len(before):
            self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            staying = {}
        if staying and any(before[finger] != place for finger, place in staying.items()):
            self.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=points(staying))
        if len(now) > len(staying):
            self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=points(now))
        self.fingers = now

    # A gamepad as the browser's Gamepad API shows one of the standard layout, which the page sees
    # in place of the machine's (none here): buttons by number (0 the south one), and the left
    # stick's axes 0 and 1.
    FAKE_PAD = """
        window.driftlePad = {id: "Test pad", index: 0, connected: true, mapping: "standard",
            timestamp: 1, axes: [0, 0, 0, 0],
            buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
        Object.defineProperty(navigator, "getGamepads", {value: () => [window.driftlePad]});
    """

    def fake_pad(self):
        """From the next page loaded on, a gamepad is plugged in."""
        self.call("Page.addScriptToEvaluateOnNewDocument", source=self.FAKE_PAD)

    def pad(self, button=None, pressed=False, axes=None):
        self.evaluate("(() => { const pad = window.driftlePad; %s %s pad.timestamp++; })()" % (
            "" if button is None else "pad.buttons[%d] = {pressed: %s, touched: %s, value: %d};"
            % (button, json.dumps(pressed), json.dumps(pressed), 1 if pressed else 0),
            "" if axes is None else "pad.axes = %s;" % json.dumps(axes)))

    def read_file(self, path):
        """A file of the page's file system, as text; None when there is none."""
        return self.evaluate("(() => { try { return FS.readFile(%s, {encoding: 'utf8'}); } "
                             "catch (e) { return null; } })()" % json.dumps(path))

    # Every entry of the page's IndexedDB kept by the game, by key: a file's bytes as text, None for
    # a folder, anything else as JSON.
    STORED = """new Promise((resolve, reject) => {
        const request = indexedDB.open("/profile");
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
            const db = request.result, out = {};
            const transaction = db.transaction("FILE_DATA", "readonly");
            transaction.objectStore("FILE_DATA").openCursor().onsuccess = (event) => {
                const cursor = event.target.result;
                if (!cursor) return;
                const entry = cursor.value;
                const bytes = entry && ArrayBuffer.isView(entry.contents) && entry.contents;
                out[String(cursor.key)] = bytes
                    ? new TextDecoder().decode(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength))
                    : entry && typeof entry.mode === "number" && (entry.mode & 0o170000) === 0o40000
                    ? null : JSON.stringify(entry);
                cursor.continue();
            };
            transaction.oncomplete = () => { db.close(); resolve(JSON.stringify(out)); };
        };
    })"""

    def stored(self):
        """What the browser's storage holds for the page's origin, as STORED tells it."""
        return json.loads(self.evaluate(self.STORED, await_promise=True))

    def message(self):
        """The line the page shows under the game."""
        return self.evaluate("document.getElementById('message').textContent")

    def wait_for_message(self, text, what):
        self.wait_for("document.getElementById('message').textContent.includes(%s)" % json.dumps(text),
                      what=what)

    def crash(self):
        """The tab's page killed, as a browser short of memory kills one: nothing of it runs after.
        Its connection has no answer to wait for; returns once the browser has seen the page's
        process gone, as it has by the time a player could load the page again (the page's service
        worker, which ran in that process, goes with it: a page loaded in the very moment after
        would wait on a worker the browser does not yet know is gone)."""
        self.call("Inspector.enable")
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": "Page.crash", "params": {}}))
        while json.loads(self.socket.recv()).get("method") != "Inspector.targetCrashed":
            pass

    def close_tab(self):
        """The tab closed, as a player closes it."""
        urllib.request.urlopen("http://127.0.0.1:%d/json/close/%s" % (self.port, self.target)).read()
        self.socket.close()
        self.socket = None


class Browser(Tab):
    """One headless Chromium with one page (and more with new_tab), its profile (and so its
    IndexedDB) in a folder of its own that lasts as long as the browser."""

    def __init__(self, *flags):
        self.socket, self.tabs = None, []
        self.folder = tempfile.mkdtemp(prefix="driftle-web-")
        self.process = subprocess.Popen(
            [CHROMIUM, "--headless=new", "--no-sandbox", "--remote-debugging-port=0",
             "--remote-allow-origins=*", "--user-data-dir=" + self.folder, "--enable-unsafe-swiftshader",
             "--use-angle=swiftshader", "--no-first-run", "--no-default-browser-check",
             "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             "--autoplay-policy=user-gesture-required", "--window-size=%d,%d" % (WIDTH, HEIGHT + BAR),
             *flags, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.folder, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        with open(port_file) as lines:
            port = int(lines.read().split()[0])
        pages = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
        super().__init__(port, next(p for p in pages if p["type"] == "page"))

    def new_tab(self):
        """Another tab of this browser, blank: the same storage as the first's."""
        request = urllib.request.Request("http://127.0.0.1:%d/json/new?about:blank" % self.port, method="PUT")
        tab = Tab(self.port, json.load(urllib.request.urlopen(request)))
        self.tabs.append(tab)
        return tab

    def close(self):
        try:
            for tab in [self, *self.tabs]:
                if tab.socket:
                    tab.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            shutil.rmtree(self.folder, ignore_errors=True)


def colours(png):
    """How many colours the PNG file's bytes show (ImageMagick counts them)."""
    return int(subprocess.run(["identify", "-format", "%k", "png:-"], input=png, check=True,
                              capture_output=True).stdout)


def raw_rgb(path):
    """The pixels of a PNG file as bytes, three to a pixel, and its size (ImageMagick decodes it)."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True,
                          text=True).stdout.split()
    pixels = subprocess.run(["convert", path, "-alpha", "off", "rgb:-"], check=True,
                            capture_output=True).stdout
    return pixels, (int(size[0]), int(size[1]))


def differing_pixels(first, second, threshold=24, inside=None):
    """How many pixels of two pictures of one size differ by more than threshold in a channel; with
    inside (left, top, right, bottom), how many inside that box and how many outside it."""
    a, size_a = raw_rgb(first)
    b, size_b = raw_rgb(second)
    if size_a != size_b:
        raise AssertionError("%s is %s, %s is %s" % (first, size_a, second, size_b))
    width = size_a[0]
    count = 0
    within = 0
    for i in range(0, len(a), 3):
        if (abs(a[i] - b[i]) > threshold or abs(a[i + 1] - b[i + 1]) > threshold
                or abs(a[i + 2] - b[i + 2]) > threshold):
            count += 1
            if inside is not None:
                x, y = (i // 3) % width, (i // 3) // width
                within += inside[0] <= x < inside[2] and inside[1] <= y < inside[3]
    return count if inside is None else (within, count - within)
