#!/usr/bin/env python3
"""The web build, played in headless Chromium: its first frame is the replay's main menu; keys and
the mouse sent through the DevTools protocol play the game as a replay of what was recorded says
they did, and a gamepad plays too; a level pack picked with the page's file picker is played and its progress is still
there after the page is loaded again; the editor's save is downloaded and kept. The browser's storage:
a second tab plays without saving over the first's; an entry that cannot be loaded is set aside; a
file the game moves aside is moved there too; a clear saved as the page is left is kept. Off the
network: a page visited once plays with the server gone; a newer build is said and taken on a
reload, and one put up only half-way is never taken; the zip for game sites plays from its root; the
page can be installed; the renderer, which a browser does not let the player choose, is not offered.

usage: web_test.py BUILD_WEB DRIFTLE_REPLAY ASSETS [TEST]
Runs every test, or the one named (its name after test_); exits 77, skipped, without a web build.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

SKIPPED = 77
if len(sys.argv) not in (4, 5):
    sys.exit(__doc__)
BUILD_WEB, REPLAY, ASSETS = sys.argv[1:4]
CHOSEN = ["WebTest.test_" + sys.argv[4]] if len(sys.argv) == 5 else []
if not os.path.exists(os.path.join(BUILD_WEB, "index.wasm")):
    print("web_test: no web build in %s (make web): skipped" % BUILD_WEB)
    sys.exit(SKIPPED)

import web_browser  # noqa: E402  (python3-websocket, installed with the web build)
from web_browser import Browser, Server, differing_pixels  # noqa: E402

# A picture of the browser's equals the replay's when at most this many of its pixels differ by
# more than a few levels of a channel: WebGL blends and samples a little differently from SDL's
# software renderer, on the edges of turned and scaled images.
PIXEL_LEVELS = 8
PIXELS_APART = 1024 * 875 // 500

# One level, walked from its start on a flat floor to the wall under its flag.
TINY_PACK = "\n".join(["################"] + ["#              #"] * 8 +
                      ["#  x          y#", "################", "################"]) + "\n"

# Every file under /profile in the page's memory, by path, as text.
LISTING = ("(() => { const out = {}; const walk = (dir) => { for (const name of FS.readdir(dir)) {"
           " if (name === '.' || name === '..') continue; const path = dir + '/' + name;"
           " if (FS.isDir(FS.stat(path).mode)) walk(path);"
           " else out[path] = FS.readFile(path, {encoding: 'utf8'}); } }; walk('/profile');"
           " return JSON.stringify(out); })()")

# What a tab says when another keeps the player's files, and once that one is closed.
ELSEWHERE = "The game is open in another tab: this one plays without saving."
LEFT = "The game was closed in the other tab: reload this one to save again."

# An entry of the browser's storage as the page keeps a file, with the JavaScript of its bytes.
FILE = "{timestamp: new Date(0), mode: 0o100644, contents: %s}"

# A browser without Web Locks, from the next page loaded on.
NO_WEB_LOCKS = 'Object.defineProperty(Navigator.prototype, "locks", {get: () => undefined, configurable: true});'

COLUMNS = "frame,state,level,loaded,x,y,vy,on_ground,jump_counter,seconds,finished,fans,aiming,score"

# What stamps the page's service worker and makes the zip a game site takes (make web-zip).
PAGE_FILES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "web", "page_files.py")
sys.path.insert(0, os.path.dirname(PAGE_FILES))
import page_files  # noqa: E402
NEWER = "A newer version is ready: reload to play it."

# Until the page's service worker keeps every file of the page (it is then activated).
WORKER_READY = """navigator.serviceWorker.ready.then((registration) => new Promise((resolve) => {
    const worker = registration.active;
    const look = () => { if (worker.state === "activated") resolve(true); };
    worker.addEventListener("statechange", look);
    look();
}))"""

# The server looked at for a newer worker: what became of the one it gave ("installed", waiting
# for the page to be loaded again; "redundant", not taken), or "none" when it gave the same one.
UPDATED = """navigator.serviceWorker.getRegistration().then(async (registration) => {
    await registration.update();
    const worker = registration.installing;
    if (!worker) return registration.waiting ? registration.waiting.state : "none";
    return new Promise((resolve) => {
        const look = () => { if (worker.state !== "installing") resolve(worker.state); };
        worker.addEventListener("statechange", look);
        look();
    });
})"""

# What tells the newer build's page (see page_copy) from the build's own.
BUILD_MARK = "(document.querySelector('meta[name=build]') || {}).content || null"

# The caches the page's origin holds, by name.
CACHES = "caches.keys().then((names) => JSON.stringify(names))"


def rows(trace):
    """The passes of a trace, each as a dict of its columns."""
    lines = [line for line in trace.splitlines() if line]
    if not lines:
        return []
    if lines[0] != COLUMNS:
        raise AssertionError("not a trace: %r" % lines[:1])
    names = COLUMNS.split(",")
    return [dict(zip(names, line.split(","))) for line in lines[1:]]


class WebTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(BUILD_WEB)
        cls.folder = tempfile.TemporaryDirectory(prefix="driftle-web-test-")

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        cls.folder.cleanup()

    def setUp(self):
        self.browser = Browser()

    def tearDown(self):
        self.browser.close()

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def replay(self, script_text, *options):
        script = self.path("script.txt")
        with open(script, "w") as out:
            out.write(script_text)
        subprocess.run([REPLAY, "--assets", ASSETS, *options, script], check=True,
                       stdout=subprocess.DEVNULL)

    def assert_same_picture(self, shown, expected_files):
        """shown is the picture of one of expected_files, as the browser draws them."""
        apart = min(differing_pixels(shown, expected, PIXEL_LEVELS) for expected in expected_files)
        self.assertLessEqual(apart, PIXELS_APART, "%s differs from %s in %d pixels"
                             % (shown, " and ".join(expected_files), apart))

    def trace(self, tab=None):
        return rows((tab or self.browser).read_file("/tmp/run.csv") or "")

    def wait_for_pass(self, what, test, seconds=30, tab=None):
        deadline = time.time() + seconds
        while time.time() < deadline:
            passes = self.trace(tab)
            if passes and test(passes[-1]):
                return passes
            time.sleep(0.05)
        self.fail("the trace never showed %s; last pass: %s" % (what, self.trace(tab)[-1:]))

    def pick_tiny_pack(self, tab):
        """The tiny pack picked with the file picker of tab's page (opened ?record), which then
        plays it: back at its main menu."""
        pack = self.path("tiny.txt")
        with open(pack, "w") as out:
            out.write(TINY_PACK)
        document = tab.call("DOM.getDocument")
        picker = tab.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#pack")
        tab.call("DOM.setFileInputFiles", nodeId=picker["nodeId"], files=[pack])
        tab.wait_for("location.search.includes('pack=tiny.txt') && window.driftleStarted === true",
                     what="the page to play the pack picked")
        self.wait_for_pass("the main menu", lambda p: p["state"] == "0", tab=tab)

    def clear_the_tiny_level(self, tab, detour=False):
        """The tiny pack's level played from the main menu to the end screen: walked right to the
        flag, or first a few steps left, which makes a slower clear."""
        tab.tap("Enter")
        begun = self.wait_for_pass("the level begun", lambda p: p["state"] != "0" and p["loaded"] == "1",
                                   tab=tab)
        if detour:
            start = float(begun[-1]["x"])
            tab.key("A", True)
            self.wait_for_pass("the character walking left", lambda p: float(p["x"]) < start - 20, tab=tab)
            tab.key("A", False)
        tab.key("D", True)
        self.wait_for_pass("the flag reached", lambda p: p["score"] != "", tab=tab)
        tab.key("D", False)

    @staticmethod
    def wait_for_writes(tab, before, what):
        """Until the page has dealt with a write more than before (its count then) and has none
        under way."""
        tab.wait_for("window.driftleSyncs > %d && !window.driftleSyncing" % before, seconds=20, what=what)

    @staticmethod
    def plant(tab, entries):
        """Entries put into the storage of tab's page (loaded once already) behind its back: each a
        JavaScript expression of its value, by key."""
        tab.evaluate("""new Promise((resolve, reject) => {
            const request = indexedDB.open("/profile");
            request.onsuccess = () => {
                const transaction = request.result.transaction("FILE_DATA", "readwrite");
                const store = transaction.objectStore("FILE_DATA");
                %s
                transaction.oncomplete = () => { request.result.close(); resolve(); };
                transaction.onabort = () => reject(transaction.error);
            };
        })""" % "\n".join("store.put(%s, %s);" % (value, json.dumps(key)) for key, value in entries.items()),
            await_promise=True)

    @staticmethod
    def reload(tab):
        tab.evaluate("window.driftleLoadedBefore = true")
        tab.call("Page.reload")
        tab.wait_for("!window.driftleLoadedBefore && window.driftleStarted === true && Module.calledRun",
                     what="the page loaded again")

    def first_frame(self, query, name, server=None):
        self.browser.open((server or self.server).url(query))
        self.browser.wait_for("Module.calledRun && document.getElementById('message').textContent === ''",
                              what="the page's first frame")
        # The menu stands still: the picture of any pass from the first on is that of the first.
        with open(self.path(name), "wb") as out:
            out.write(self.browser.wait_for_picture("the main menu"))
        return self.path(name)

    def menu_pictures(self):
        """The replay's main menu under the classic rules, as its first two passes show it."""
        if not os.path.exists(self.path("menu1.png")):
            self.replay("3 end\n", "--screenshot", "0=" + self.path("menu0.png"),
                        "--screenshot", "1=" + self.path("menu1.png"))
        return [self.path("menu0.png"), self.path("menu1.png")]

    def page_copy(self, name, mark=None):
        """The web build's page in a folder of its own; with mark, the page of a newer build, which
        a <meta name="build"> of that content tells apart, its worker stamped anew."""
        folder = self.path(name)
        for entry in page_files.KEPT + [page_files.WORKER]:
            os.makedirs(os.path.dirname(os.path.join(folder, entry)), exist_ok=True)
            shutil.copy2(os.path.join(BUILD_WEB, entry), os.path.join(folder, entry))
        if mark is not None:
            page = os.path.join(folder, "index.html")
            with open(page) as text:
                html = text.read()
            with open(page, "w") as out:
                out.write(html.replace("</head>", '<meta name="build" content="%s">\n</head>' % mark, 1))
            subprocess.run([sys.executable, PAGE_FILES, "worker", folder], check=True)
        return folder

    def play_a_level(self, tab):
        """From the main menu of tab's page (opened ?record): Enter begins level 1, and D walks
        the character right."""
        tab.tap("Enter")
        begun = self.wait_for_pass("level 1 begun", lambda p: p["state"] != "0" and p["loaded"] == "1", tab=tab)
        start = float(begun[-1]["x"])
        tab.key("D", True)
        self.wait_for_pass("the character walking right", lambda p: float(p["x"]) > start + 20, tab=tab)
        tab.key("D", False)

    def test_first_frame_is_the_replays_main_menu(self):
        # Under the classic rules the page's menu is the replay's.
        shown = self.first_frame("?rules=1030", "shown.png")
        self.assert_same_picture(shown, self.menu_pictures())
        # Under the mended rules, the page's own, a page is left by closing it: its menu offers no
        # Exit, and differs from the replay's there alone.
        self.browser.close()
        self.browser = Browser()
        mended = self.first_frame("", "mended.png")
        exit_box = (412, 480, 612, 540)
        within, outside = differing_pixels(mended, self.path("menu0.png"), PIXEL_LEVELS, inside=exit_box)
        self.assertLessEqual(outside, PIXELS_APART, "the mended menu differs away from where Exit was")
        self.assertGreater(within, 2000, "the mended menu still shows its Exit")

    def test_the_page_speaks_the_browsers_language(self):
        # A browser in French or German shows the menu the replay draws in that language, its
        # pictures' words and all; one in a language the game does not speak shows the English.
        for language, flag in (("fr", "fr-FR"), ("de", "de"), ("en", "pt-BR")):
            self.browser.close()
            self.browser = Browser("--lang=" + flag, "--accept-lang=" + flag)
            self.assertTrue(self.browser.evaluate("navigator.language").startswith(flag[:2]))
            shown = self.first_frame("?rules=1030", language + ".png")
            self.replay("3 end\n", "--language", language, "--screenshot", "0=" + self.path(language + "0.png"),
                        "--screenshot", "1=" + self.path(language + "1.png"))
            self.assert_same_picture(shown, [self.path(language + "0.png"), self.path(language + "1.png")])
            if language != "en":
                apart = differing_pixels(shown, self.menu_pictures()[0], PIXEL_LEVELS)
                self.assertGreater(apart, 2000, "the %s menu is drawn in English" % language)

    def test_keys_and_mouse_play_as_the_recording_replays(self):
        self.browser.open(self.server.url("?record"))
        self.wait_for_pass("the main menu", lambda p: p["state"] == "0")
        self.browser.tap("Enter")
        self.wait_for_pass("level 1 begun", lambda p: p["state"] != "0" and p["loaded"] == "1")
        start = float(self.trace()[-1]["x"])
        # D held until the character stands against the little block, 224 pixels on: it stays
        # there, and the picture with it.
        self.browser.key("D", True)
        walked = self.wait_for_pass("the character walking right to the block",
                                    lambda p: float(p["x"]) >= start + 224 and p["on_ground"] == "1")
        self.browser.key("D", False)
        # A fan at the foot of the cliff, then aimed straight up.
        self.browser.click(544, 703)
        self.wait_for_pass("a fan placed", lambda p: p["fans"] == "1" and p["aiming"] == "1")
        self.browser.click(544, 503)
        self.wait_for_pass("the fan aimed", lambda p: p["fans"] == "1" and p["aiming"] == "0")
        # The picture once it has come to rest after the aim.
        with open(self.path("shown.png"), "wb") as out:
            out.write(self.browser.wait_for_picture("the fan aimed"))
        # The recording and the trace as of one pass: the page runs none while it is read.
        files = json.loads(self.browser.evaluate(
            "JSON.stringify([FS.readFile('/tmp/run.txt', {encoding: 'utf8'}), "
            "FS.readFile('/tmp/run.csv', {encoding: 'utf8'})])"))
        recording, trace = files
        self.assertIn("down D", recording)
        self.assertIn("click", recording)
        passes = rows(trace)
        self.assertGreater(float(passes[-1]["x"]), start, "the character walked right: %s" % walked[-1])
        # Played back, the recording goes through the very same passes, and the picture of its
        # last ones is the one the browser showed.
        last = len(passes) - 1
        shots = []
        for frame in range(max(last - 3, 0), last + 1):
            shots += ["--screenshot", "%d=%s" % (frame, self.path("pass%d.png" % frame))]
        # The run goes on: its recording ends, for now, with its last event.
        lines = [line for line in recording.splitlines() if not re.fullmatch(r"\d+ end", line)]
        with open(self.path("recording.txt"), "w") as out:
            out.write("\n".join(lines + ["%d end" % len(passes)]) + "\n")
        subprocess.run([REPLAY, "--assets", ASSETS, "--trace", self.path("replayed.csv"),
                        *shots, self.path("recording.txt")],
                       check=True, stdout=subprocess.DEVNULL)
        with open(self.path("replayed.csv")) as replayed:
            self.assertEqual(replayed.read().splitlines()[:len(passes) + 1], trace.splitlines())
        self.assert_same_picture(self.path("shown.png"),
                                 [self.path("pass%d.png" % f) for f in range(max(last - 3, 0), last + 1)])

    def test_a_gamepad_starts_the_game_and_walks(self):
        self.browser.fake_pad()
        self.browser.open(self.server.url("?record"))
        self.wait_for_pass("the main menu", lambda p: p["state"] == "0")
        # The pad is read once a pass: its button held until the game has taken it.
        self.browser.pad(button=0, pressed=True)
        begun = self.wait_for_pass("level 1 begun", lambda p: p["state"] != "0" and p["loaded"] == "1")
        self.browser.pad(button=0, pressed=False)
        start = float(begun[-1]["x"])
        self.browser.pad(axes=[1, 0, 0, 0])
        self.wait_for_pass("the character walking right", lambda p: float(p["x"]) > start + 20)
        self.browser.pad(axes=[0, 0, 0, 0])

    def test_a_touch_screen_alone_clears_level_1_as_its_recording_replays(self):
        # The controls drawn in the strip under the level, where a finger finds them once one is seen.
        confirm, right, jump = (765, 820), (535, 820), (805, 820)
        browser = self.browser
        browser.touch_screen()
        browser.open(self.server.url("?record"))
        self.wait_for_pass("the main menu", lambda p: p["state"] == "0")
        browser.touch((1,) + confirm)
        begun = self.wait_for_pass("level 1 begun", lambda p: p["state"] != "0" and p["loaded"] == "1")
        browser.touch()
        start = float(begun[-1]["x"])
        # Right held against the little block, then the jump with it until over the block, then on
        # to the foot of the cliff, where the character stays.
        browser.touch((2,) + right)
        self.wait_for_pass("the character against the block",
                           lambda p: float(p["x"]) >= start + 224 and p["on_ground"] == "1")
        browser.touch((2,) + right, (3,) + jump)
        self.wait_for_pass("the character over the block", lambda p: float(p["x"]) > 460)
        browser.touch((2,) + right)
        self.wait_for_pass("the character at the cliff", lambda p: p["x"] == "544" and p["on_ground"] == "1")
        # A tap at the cliff's foot places a fan, one above aims it, the walking thumb still down.
        browser.touch((2,) + right, (4, 544, 703))
        self.wait_for_pass("a fan placed", lambda p: p["fans"] == "1" and p["aiming"] == "1")
        browser.touch((2,) + right)
        browser.touch((2,) + right, (5, 544, 503))
        self.wait_for_pass("the fan aimed", lambda p: p["fans"] == "1" and p["aiming"] == "0")
        browser.touch((2,) + right)
        self.wait_for_pass("level 2 begun, level 1 cleared", lambda p: p["level"] == "1" and p["score"] != "")
        browser.touch()
        files = json.loads(browser.evaluate(
            "JSON.stringify([FS.readFile('/tmp/run.txt', {encoding: 'utf8'}), "
            "FS.readFile('/tmp/run.csv', {encoding: 'utf8'})])"))
        recording, trace = files
        # The keys and clicks the fingers stood for, and nothing of the fingers themselves.
        self.assertIn("down D", recording)
        self.assertIn("down W", recording)
        self.assertIn("up W", recording)
        # The two taps, a pixel of the page either way of where they were aimed.
        self.assertEqual(len(re.findall(r"^\d+ click 54[345] (70[234]|50[234])$", recording, re.M)), 2, recording)
        passes = rows(trace)
        lines = [line for line in recording.splitlines() if not re.fullmatch(r"\d+ end", line)]
        with open(self.path("touched.txt"), "w") as out:
            out.write("\n".join(lines + ["%d end" % len(passes)]) + "\n")
        subprocess.run([REPLAY, "--assets", ASSETS, "--trace", self.path("touched.csv"), self.path("touched.txt")],
                       check=True, stdout=subprocess.DEVNULL)
        with open(self.path("touched.csv")) as replayed:
            self.assertEqual(replayed.read().splitlines()[:len(passes) + 1], trace.splitlines())

    def test_the_page_neither_scrolls_nor_zooms_under_a_finger(self):
        self.browser.open(self.server.url("?record"))
        self.wait_for_pass("the main menu", lambda p: p["state"] == "0")
        for width, height in ((390, 844), (844, 390)):  # a phone held upright, then on its side
            self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                              deviceScaleFactor=1, mobile=True)
            fits = json.loads(self.browser.evaluate(
                "JSON.stringify([document.scrollingElement.scrollHeight <= innerHeight,"
                " document.scrollingElement.scrollWidth <= innerWidth,"
                " getComputedStyle(document.body).touchAction,"
                " getComputedStyle(document.getElementById('canvas')).touchAction,"
                " document.querySelector('meta[name=viewport]').content])"))
            self.assertEqual(fits[:4], [True, True, "none", "none"], (width, height))
            self.assertIn("user-scalable=no", fits[4])

    def test_a_picked_pack_is_played_and_its_progress_kept_across_a_reload(self):
        browser = self.browser
        browser.open(self.server.url("?record"))
        self.pick_tiny_pack(browser)
        syncs = browser.evaluate("window.driftleSyncs")
        # The pack's one level cleared: the end screen shows the score.
        self.clear_the_tiny_level(browser)
        # What the game kept of the clear is handed to the browser's storage as it is written,
        # not only as the page goes (which a browser closed or a tab killed never gets to).
        self.wait_for_writes(browser, syncs, "the profile synced after the clear")
        kept = json.loads(browser.evaluate(LISTING))
        self.assertEqual(kept.get("/profile/packs/tiny.txt"), TINY_PACK)
        self.assertGreater(len(kept), 1, "the game kept no progress in /profile: %s" % sorted(kept))
        self.reload(browser)
        self.assertEqual(json.loads(browser.evaluate(LISTING)), kept)

    def test_a_second_tab_plays_without_saving(self):
        # With Web Locks, and with the channel the page asks on without them.
        for locks in (True, False):
            with self.subTest(web_locks=locks):
                self.browser.close()
                self.browser = first = Browser()
                second = first.new_tab()
                if not locks:
                    for tab in (first, second):
                        tab.call("Page.addScriptToEvaluateOnNewDocument", source=NO_WEB_LOCKS)
                first.open(self.server.url("?record"))
                self.pick_tiny_pack(first)
                second.open(self.server.url("?pack=tiny.txt&record"))
                second.wait_for_message(ELSEWHERE, "the second tab told the game is open in the first")
                self.assertNotIn(ELSEWHERE, first.message())
                # The first saves a clear; the second, opened before it, then plays a slower one,
                # which would write over the first's were it kept.
                syncs = first.evaluate("window.driftleSyncs")
                self.clear_the_tiny_level(first)
                self.wait_for_writes(first, syncs, "the first tab's clear kept")
                kept = first.stored()
                self.assertIn("level1 = cleared", kept.get("/profile/profile.ini", ""))
                syncs = second.evaluate("window.driftleSyncs")
                self.clear_the_tiny_level(second, detour=True)
                self.wait_for_writes(second, syncs, "the second tab's clear written")
                played = second.read_file("/profile/profile.ini")
                self.assertIn("level1 = cleared", played)
                self.assertNotEqual(played, kept["/profile/profile.ini"], "the two clears were the same")
                self.assertEqual(first.stored(), kept)
                # The first closed, the second says a reload saves again; reloaded, it loads the
                # first's progress and saves.
                first.close_tab()
                second.wait_for_message(LEFT, "the second tab told the first is closed")
                self.reload(second)
                self.assertEqual(second.read_file("/profile/profile.ini"), kept["/profile/profile.ini"])
                self.assertNotIn(ELSEWHERE, second.message())

    def test_a_damaged_entry_is_kept_aside_and_the_rest_loads(self):
        browser = self.browser
        browser.open(self.server.url())
        # Entries the page cannot load, planted beside a pack it can: not an entry at all, a file
        # without bytes, one with words for bytes, a socket, a file under a file, a file outside
        # the profile. One was set aside before, under the name the next would take.
        damaged = {
            "/profile/packs/text.txt": '"a string, not an entry"',
            "/profile/packs/no-bytes.txt": "{timestamp: new Date(0), mode: 0o100644}",
            "/profile/packs/words.txt": FILE % "'words'",
            "/profile/packs/socket": "{timestamp: new Date(0), mode: 0o140755}",
            "/profile/packs/tiny.txt/under.txt": FILE % "new Uint8Array([65])",
            "/elsewhere.txt": FILE % "new Uint8Array([66])",
        }
        # What loads: a pack, and a folder and a file as an earlier page kept them (emscripten's
        # IDBFS, whose files' bytes may be an Int8Array).
        planted = dict(damaged)
        planted["/profile/packs/tiny.txt"] = FILE % ("new TextEncoder().encode(%s)" % json.dumps(TINY_PACK))
        planted["/profile/old"] = "{timestamp: new Date(0), mode: 0o40755}"
        planted["/profile/old/kept.txt"] = FILE % "new Int8Array([107, 101, 112, 116])"
        planted["/profile/packs/no-bytes.txt.unloadable"] = "{timestamp: new Date(0), mode: 0o100644}"
        self.plant(browser, planted)
        before = browser.stored()
        self.reload(browser)
        browser.wait_for_message("could not be loaded", "the page saying what it set aside")
        self.assertEqual(browser.read_file("/profile/packs/tiny.txt"), TINY_PACK)
        self.assertEqual(browser.read_file("/profile/old/kept.txt"), "kept")
        after = browser.stored()
        for key in damaged:
            aside = key + (".unloadable-2" if key == "/profile/packs/no-bytes.txt" else ".unloadable")
            self.assertNotIn(key, after)
            self.assertEqual(after.get(aside), before[key], "%s was not kept aside as %s" % (key, aside))
            self.assertIn(aside.replace("/profile/", ""), browser.message())
        earlier = "/profile/packs/no-bytes.txt.unloadable"
        self.assertEqual(after[earlier], before[earlier])
        # Said once: loaded again, the page says nothing of them, and leaves them as they are.
        self.reload(browser)
        browser.wait_for("document.getElementById('message').textContent === ''",
                         what="the page saying nothing")
        again = browser.stored()
        self.assertEqual({key: again.get(key) for key in after if "unloadable" in key},
                         {key: value for key, value in after.items() if "unloadable" in key})
        self.assertEqual(len([key for key in again if "unloadable" in key]), len(damaged) + 1)

    def test_a_file_the_game_moves_aside_is_moved_in_the_storage(self):
        browser = self.browser
        browser.open(self.server.url())
        # A damaged settings file, and one the game kept aside before: the game, which loads both,
        # keeps the damaged one aside under the next free name when the settings are saved.
        settings = "/profile/config/driftle/settings.ini"
        text = "new TextEncoder().encode(%s)"
        self.plant(browser, {settings: FILE % (text % json.dumps("not a setting\n")),
                             settings + ".damaged": FILE % (text % json.dumps("kept aside before\n"))})
        self.reload(browser)
        menu = browser.wait_for_picture("the main menu")
        syncs = browser.evaluate("window.driftleSyncs")
        browser.tap("O")
        settings_shown = browser.wait_for_picture("the settings after O", before=menu)
        browser.tap("D")
        browser.wait_for_picture("the music's volume up a step after D", before=settings_shown)
        browser.tap("Escape")
        self.wait_for_writes(browser, syncs, "the settings saved")
        stored = browser.stored()
        self.assertEqual(stored[settings + ".damaged"], "kept aside before\n")
        self.assertEqual(stored.get(settings + ".damaged.2"), "not a setting\n")
        self.assertIn("music volume", stored[settings])
        self.assertEqual(stored[settings], browser.read_file(settings))
        self.assertEqual([key for key in stored if "saving" in key], [], "a file written to be renamed stayed")

    def test_a_clear_saved_just_before_the_page_is_left_is_kept(self):
        # The page left the moment the game has saved a clear into its memory: by going elsewhere
        # in its tab, by closing the tab, and by the tab's page being killed (nothing of it runs
        # after, and only what it handed the browser is kept).
        for leave in ("navigate", "close", "crash"):
            with self.subTest(leave=leave):
                self.browser.close()
                self.browser = Browser()
                game = self.browser if leave == "navigate" else self.browser.new_tab()
                game.open(self.server.url("?record"))
                self.pick_tiny_pack(game)
                game.tap("Enter")
                self.wait_for_pass("the level begun", lambda p: p["state"] != "0" and p["loaded"] == "1",
                                   tab=game)
                # The profile's files as the pass that puts the new profile.ini in place leaves them
                # (its best run is moved into its own name after), told to the test as soon as the
                # game's pass hands the page back.
                game.evaluate("window.driftleSaved = new Promise((resolve) => { const rename = FS.rename;"
                              " FS.rename = function (from, to) {"
                              " const result = rename.apply(this, arguments);"
                              " if (to === '/profile/profile.ini') setTimeout(() => resolve(%s), 0);"
                              " return result; }; })" % LISTING)
                game.key("D", True)
                saved = json.loads(game.evaluate("window.driftleSaved", await_promise=True))
                if leave == "navigate":
                    game.call("Page.navigate", url="about:blank")
                elif leave == "crash":
                    game.crash()
                else:
                    game.close_tab()
                self.browser.open(self.server.url("?pack=tiny.txt&record"))
                self.assertEqual(json.loads(self.browser.evaluate(LISTING)), saved)

    def test_the_settings_are_kept_across_a_reload(self):
        browser = self.browser
        # Not recorded: while a run is, the settings stay closed.
        browser.open(self.server.url())
        menu = browser.wait_for_picture("the main menu")
        syncs = browser.evaluate("window.driftleSyncs")
        # The music's volume, the first row, up one step; Escape leaves the screen and saves. Each
        # key once the screen shows what the one before did.
        browser.tap("O")
        settings = browser.wait_for_picture("the settings after O", before=menu)
        browser.tap("D")
        browser.wait_for_picture("the music's volume up a step after D", before=settings)
        browser.tap("Escape")
        browser.wait_for("window.driftleSyncs > %d && !window.driftleSyncing" % syncs, seconds=20,
                         what="the settings synced")
        saved = browser.read_file("/profile/config/driftle/settings.ini")
        self.assertTrue(saved, "no settings were saved in the browser's storage")
        self.assertNotIn("music volume = 70\n", saved, "the volume changed was not saved: " + saved)
        browser.evaluate("window.driftleLoadedBefore = true")
        browser.call("Page.reload")
        browser.wait_for("!window.driftleLoadedBefore && window.driftleStarted === true",
                         what="the page loaded again")
        self.assertEqual(browser.read_file("/profile/config/driftle/settings.ini"), saved)

    def test_the_editors_save_is_downloaded_and_kept(self):
        browser = self.browser
        downloads = self.path("downloads")
        os.mkdir(downloads)
        browser.call("Page.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        browser.open(self.server.url("?edit=mine.txt"))
        shown = browser.wait_for_picture("the editor")
        syncs = browser.evaluate("window.driftleSyncs")
        # A new level with a start and a flag (as the tiny pack's), then F2: each click once the
        # level shows the one before, so that no two come in one pass.
        browser.tap("4")
        browser.click(224, 672)
        shown = browser.wait_for_picture("the start placed", before=shown)
        browser.tap("5")
        browser.click(928, 672)
        browser.wait_for_picture("the flag placed", before=shown)
        browser.tap("F2")
        browser.wait_for("window.driftleSyncs > %d && !window.driftleSyncing" % syncs, seconds=20,
                         what="the saved pack synced")
        saved = browser.read_file("/profile/packs/mine.txt")
        self.assertTrue(saved, "the editor saved nothing")
        download = os.path.join(downloads, "mine.txt")
        deadline = time.time() + 20
        while not os.path.exists(download):
            self.assertLess(time.time(), deadline, "the saved pack was not downloaded")
            time.sleep(0.05)
        with open(download) as downloaded:
            self.assertEqual(downloaded.read(), saved)
        browser.evaluate("window.driftleLoadedBefore = true")
        browser.call("Page.reload")
        browser.wait_for("!window.driftleLoadedBefore && window.driftleStarted === true",
                         what="the page loaded again")
        self.assertEqual(browser.read_file("/profile/packs/mine.txt"), saved)

    def test_a_page_visited_once_plays_with_the_server_gone(self):
        browser = self.browser
        server = Server(BUILD_WEB)
        try:
            browser.open(server.url("?rules=1030&record"))
            self.wait_for_pass("the main menu", lambda p: p["state"] == "0")
            browser.evaluate(WORKER_READY, await_promise=True)
        finally:
            server.close()
        # Nothing answers at the page's address now: the page, its game and the files it names
        # come from what the first visit kept.
        self.reload(browser)
        self.assertTrue(browser.evaluate("!!navigator.serviceWorker.controller"))
        browser.wait_for("Module.calledRun && document.getElementById('message').textContent === ''",
                         what="the page's first frame")
        with open(self.path("offline.png"), "wb") as out:
            out.write(browser.wait_for_picture("the main menu"))
        # The run is recorded (for its trace), so the menu says where it offered L and O that they
        # are closed: there alone it differs from the replay's.
        self.menu_pictures()
        note_box = (192, 292, 832, 334)
        _, outside = differing_pixels(self.path("offline.png"), self.path("menu0.png"), PIXEL_LEVELS,
                                      inside=note_box)
        self.assertLessEqual(outside, PIXELS_APART, "the menu kept offline differs from the replay's")
        for name in ("favicon.ico", "manifest.webmanifest", "icons/driftle-192.png", "icons/driftle-512.png"):
            self.assertEqual(browser.evaluate("fetch(%s).then((r) => r.status)" % json.dumps(name), await_promise=True),
                             200, name)
        self.wait_for_pass("the main menu", lambda p: p["state"] == "0")
        self.play_a_level(browser)

    def test_a_newer_build_is_said_and_played_after_a_reload(self):
        browser = self.browser
        newer = self.page_copy("newer", mark="newer")
        # What a server caught half-way through putting the newer build up gives: its worker, and
        # the page of the build before.
        halfway = self.page_copy("halfway")
        shutil.copy2(os.path.join(newer, "sw.js"), os.path.join(halfway, "sw.js"))
        server = Server(BUILD_WEB)
        try:
            browser.open(server.url("?record"))
            browser.evaluate(WORKER_READY, await_promise=True)
            self.reload(browser)
            kept = json.loads(browser.evaluate(CACHES, await_promise=True))
            self.assertEqual(len(kept), 1, kept)
            server.folder = halfway
            self.assertEqual(browser.evaluate(UPDATED, await_promise=True), "redundant",
                             "a worker whose files are of two builds was taken")
            self.assertEqual(json.loads(browser.evaluate(CACHES, await_promise=True)), kept)
            server.folder = newer
            self.assertEqual(browser.evaluate(UPDATED, await_promise=True), "installed")
            browser.wait_for_message(NEWER, "the page saying a newer build waits")
            self.assertEqual(browser.evaluate(BUILD_MARK), None, "the page changed under the player")
            self.reload(browser)
            self.assertEqual(browser.evaluate(BUILD_MARK), "newer")
            self.assertNotIn(NEWER, browser.message())
            now = json.loads(browser.evaluate(CACHES, await_promise=True))
            self.assertEqual(len(now), 1, now)
            self.assertNotEqual(now, kept, "the newer build's files are not the ones kept")
            self.wait_for_pass("the main menu", lambda p: p["state"] == "0")
            self.play_a_level(browser)
        finally:
            server.close()

    def test_the_zip_holds_the_page_at_its_root_and_plays(self):
        made = []
        # Twice, from the build and from a copy whose files bear other dates: the same bytes.
        copy = self.page_copy("copy")
        for root, _, names in os.walk(copy):
            for name in names:
                os.utime(os.path.join(root, name), (1e9, 1e9))
        for folder, name in ((BUILD_WEB, "page.zip"), (copy, "again.zip")):
            subprocess.run([sys.executable, PAGE_FILES, "zip", folder, self.path(name)], check=True)
            with open(self.path(name), "rb") as bytes_made:
                made.append(bytes_made.read())
        self.assertEqual(made[0], made[1], "two zips of the same files differ")
        with zipfile.ZipFile(self.path("page.zip")) as archive:
            names = archive.namelist()
            self.assertEqual(names, sorted(names))
            for needed in ("index.html", "index.js", "index.wasm", "index.data", "sw.js", "favicon.ico",
                           "manifest.webmanifest"):
                self.assertIn(needed, names)
            self.assertEqual({info.date_time for info in archive.infolist()}, {(1980, 1, 1, 0, 0, 0)})
            manifest = json.loads(archive.read("manifest.webmanifest"))
            self.assertEqual(sorted(icon["sizes"] for icon in manifest["icons"]), ["192x192", "512x512"])
            for icon in manifest["icons"]:
                self.assertIn(icon["src"], names)
            unpacked = self.path("unpacked")
            archive.extractall(unpacked)
        server = Server(unpacked)
        try:
            shown = self.first_frame("?rules=1030", "unzipped.png", server=server)
            self.assert_same_picture(shown, self.menu_pictures())
            # The zip's worker was stamped with the zip's files: it takes them.
            self.browser.evaluate(WORKER_READY, await_promise=True)
            self.assertEqual(len(json.loads(self.browser.evaluate(CACHES, await_promise=True))), 1)
        finally:
            server.close()

    def test_the_page_can_be_installed(self):
        self.browser.open(self.server.url())
        self.browser.evaluate(WORKER_READY, await_promise=True)
        manifest = self.browser.call("Page.getAppManifest")
        self.assertEqual(manifest["errors"], [])
        self.assertTrue(manifest["url"].endswith("/manifest.webmanifest"), manifest["url"])
        self.assertEqual(self.browser.call("Page.getInstallabilityErrors")["installabilityErrors"], [])
        # The icons are the sizes they say, and the favicon is one.
        for icon in json.loads(manifest["data"])["icons"]:
            size = subprocess.run(["identify", "-format", "%wx%h", os.path.join(BUILD_WEB, icon["src"])],
                                  check=True, capture_output=True, text=True).stdout
            self.assertEqual(size, icon["sizes"], icon["src"])
        self.assertEqual(self.browser.evaluate(
            "fetch('/favicon.ico').then((r) => r.ok && r.headers.get('Content-Type'))", await_promise=True),
            "image/vnd.microsoft.icon")

    def test_a_level_link_plays_its_level_and_a_mistyped_one_says_why(self):
        pack = self.path("linked.txt")
        with open(pack, "w") as out:
            out.write(TINY_PACK)
        code = subprocess.run([REPLAY, "--level-code", pack], check=True, capture_output=True,
                              text=True).stdout.strip()
        browser = self.browser
        browser.open(self.server.url("?record#level=" + code))
        self.wait_for_pass("the main menu", lambda p: p["state"] == "0")
        # The link's level is the game's one level: cleared, it leads to the end screen.
        self.clear_the_tiny_level(browser)
        self.wait_for_pass("the end screen", lambda p: p["state"] == "5")
        self.assertTrue(all(p["level"] == "0" for p in self.trace()))

        mistyped = code[:-1] + ("1" if code[-1] == "0" else "0")
        # Another page's address: the page is loaded anew, and the game ends before its first pass.
        tab = browser
        tab.open(self.server.url("#level=" + mistyped))
        tab.wait_for("document.getElementById('message').textContent.includes('does not match its check')",
                     what="the page to say why the link's level cannot be played")
        self.assertIn("This link's level cannot be played", tab.evaluate("document.getElementById('message').textContent"))

    def test_the_renderer_is_not_offered_in_the_browser(self):
        browser = self.browser
        browser.open(self.server.url())
        shown = browser.wait_for_picture("the main menu")
        syncs = browser.evaluate("window.driftleSyncs")
        # Down from the music's row, five rows: on the desktop the renderer's; here the ghost's,
        # which D changes.
        browser.tap("O")
        shown = browser.wait_for_picture("the settings after O", before=shown)
        for step in range(5):
            browser.tap("S")
            shown = browser.wait_for_picture("the settings a row lower (%d)" % (step + 1), before=shown)
        browser.tap("D")
        browser.wait_for_picture("the row's value changed after D", before=shown)
        browser.tap("Escape")
        self.wait_for_writes(browser, syncs, "the settings saved")
        saved = browser.read_file("/profile/config/driftle/settings.ini")
        self.assertIn("ghost shown = no\n", saved)
        self.assertIn("renderer = automatic\n", saved)


if __name__ == "__main__":
    if not os.path.exists(web_browser.CHROMIUM):
        print("web_test: no %s (tools/setup.sh --web): skipped" % web_browser.CHROMIUM)
        sys.exit(SKIPPED)
    unittest.main(argv=[sys.argv[0], "-v", *CHOSEN])
