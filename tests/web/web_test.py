#!/usr/bin/env python3
# The browser test: the web build (build-web/site) served on 127.0.0.1 and played in headless
# Chromium through the DevTools protocol, the way a person plays it in a browser — a mouse, a
# keyboard, a finger, a gamepad — with the page's probe (window.tumbletopProbe) and pictures of
# the canvas to see what happened. Scenarios share one browser (one profile, so one IndexedDB);
# each opens its own page. On a failure the step's screenshot, the page's console and the
# probe go to the shots folder; every step's screenshot is kept there too. The last scenario runs
# the desktop golden test's walk in the browser (tests/web/golden, built beside the site) and
# compares its eight frames with the desktop's references.
# Exits 77 (a skip for ctest) only when the site was not built.
# Depends on: cdp.py beside it (python3-websocket, chromium), the end-to-end test's screen
# checks and record reader (tests/e2e/play_through.py, harness.py).
#
#   web_test.py --site build-web/site --shots BUILD/web-shots [--golden-site DIR]
#               [--golden-refs tests/game/golden] [--only SCENARIO]
#
# Sections: the page | the record in IndexedDB | scenarios | main

import argparse
import base64
import json
import os
import sys
import time
import traceback

sys.dont_write_bytecode = True  # nothing compiled is left in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import cdp  # noqa: E402
from cdp import StepFailed, wait_until  # noqa: E402
from harness import Shot, parse_record, record_problems, score_lists  # noqa: E402
from play_through import (is_game_over, is_menu, is_paused, is_play, is_warning,  # noqa: E402
                          menu_lists, quit_is_highlighted)

SKIP = 77
GAME_W, GAME_H = 640, 480
# The screen states of game/ids.h and the kinds of input a game is started with.
MODE_MENU, MODE_BACK_TO_MENU, MODE_START, MODE_PLAY, MODE_NEW_GAME = 1, 2, 5, 10, 11
PLATFORM_KEYBOARD, PLATFORM_JOYSTICK, PLATFORM_TOUCH = 0, 1, 2
# The menu's green start button at rest, in game pixels (game/shell/menu.cpp: jscrw - 70, jscrh - 48).
START_BUTTON = (570, 432)
STOPPED_LINE = "Tumbletop has stopped"
RECORD_NAME = ".vesperstate"
# Game frames a screen must stay unchanged to count as at rest (its slides and fades are over).
REST_FRAMES = 20
# Time-outs, generous for a loaded two-core machine running SwiftShader.
LOAD_S, SCREEN_S, MOVE_S = 60, 30, 60

# ============================================================================ the page


class Game:
    """One page of the game: its probe, its canvas as game pixels, and input in game pixels."""

    def __init__(self, browser, server, shots, name, before_load=None):
        self.page = browser.new_page(GAME_W, GAME_H)
        self.browser, self.server, self.shots, self.name = browser, server, shots, name
        self.step_no = 0
        if before_load:
            before_load(self.page)

    def load(self):
        """Loads the site and waits for the first frame (the page's "running" state)."""
        self.page.navigate(self.server.url)
        self.wait_running()

    def reload(self):
        self.page.reload()
        self.wait_running()

    def wait_running(self):
        state = self.page.wait_for(
            "the page to draw its first frame (body data-state running)",
            "document.body.dataset.state === 'running' || document.body.dataset.state === 'error'"
            " ? document.body.dataset.state : ''", LOAD_S)
        if state != "running":
            raise StepFailed("the page went to its error state: %r" % self.status_line())

    def probe(self):
        value = self.page.eval("typeof window.tumbletopProbe === 'function' ? "
                               "JSON.stringify(window.tumbletopProbe()) : ''")
        if not value:
            raise StepFailed("the page has no window.tumbletopProbe()")
        return json.loads(value)

    def wait_probe(self, what, accept, timeout=SCREEN_S):
        """Waits until accept(probe) holds; returns that probe."""
        last = {}

        def check():
            last["probe"] = self.probe()
            return last["probe"] if accept(last["probe"]) else None
        try:
            return wait_until(what, check, timeout)
        except StepFailed as e:
            raise StepFailed("%s; the probe last said %s" % (e, last.get("probe")))

    def wait_mode(self, what, *modes, timeout=SCREEN_S):
        return self.wait_probe(what, lambda p: p["mode"] in modes, timeout)

    def status_line(self):
        return self.page.eval("(document.getElementById('status') || {}).textContent || ''")

    def animation_frames(self, n):
        """Waits for n of the page's animation frames (the game draws at most one per frame)."""
        self.page.eval("new Promise(done => { let left = %d; const tick = () => --left <= 0 ? "
                       "done(true) : requestAnimationFrame(tick); requestAnimationFrame(tick); })" % n,
                       await_promise=True)

    def wait_game_frames(self, n):
        """Waits until the game has drawn n more frames than now."""
        start = self.probe()["frames"]
        self.wait_probe("%d game frames" % n, lambda p: p["frames"] >= start + n)

    # ---- the canvas as game pixels

    def canvas_rect(self):
        return self.page.eval("(() => { const r = document.getElementById('canvas')"
                              ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")

    def grab(self):
        """The canvas as a 640 x 480 Shot (scaled from what the page shows when it is larger)."""
        x, y, w, h = self.canvas_rect()
        width, height, rgb = self.page.screenshot(
            {"x": x, "y": y, "width": w, "height": h, "scale": GAME_W / w})
        if (width, height) != (GAME_W, GAME_H):
            raise StepFailed("the canvas shows as %dx%d, not %dx%d" % (width, height, GAME_W, GAME_H))
        return Shot(width, height, rgb)

    def shot(self, label, shot=None):
        """Keeps a numbered picture of this step for a look."""
        self.step_no += 1
        shot = shot or self.grab()
        os.makedirs(self.shots, exist_ok=True)
        shot.save_png(os.path.join(self.shots, "%s-%02d-%s.png" % (self.name, self.step_no, label)))
        return shot

    def wait_screen(self, what, ready, timeout=SCREEN_S):
        """Grabs the canvas until ready(shot) holds; returns that shot."""
        return wait_until(what, lambda: (lambda s: s if ready(s) else None)(self.grab()), timeout, 0.1)

    def at_rest(self, what, ready, timeout=SCREEN_S):
        """A screen that ready(shot) accepts and that stays the same over REST_FRAMES of the
        game's frames (two grabs with no frame between them would prove nothing)."""
        last = {}

        def settled():
            frames = self.probe()["frames"]
            shot = self.grab()
            if not ready(shot):
                last.clear()
                return None
            if last.get("px") == shot.px and frames >= last["frames"] + REST_FRAMES:
                return shot
            if last.get("px") != shot.px:
                last.update(px=shot.px, frames=frames)
            return None
        return wait_until(what + " at rest", settled, timeout, 0.2)

    def page_point(self, gx, gy):
        x, y, w, h = self.canvas_rect()
        return x + (gx + 0.5) * w / GAME_W, y + (gy + 0.5) * h / GAME_H

    # ---- input

    def click(self, gx, gy):
        self.page.click(*self.page_point(gx, gy))

    def tap(self, gx, gy):
        """A finger down for a few game frames, then up."""
        self.page.touch_down(*self.page_point(gx, gy))
        self.wait_game_frames(3)
        self.page.touch_up()
        self.wait_game_frames(3)

    def press(self, key):
        """A key held for a few game frames, then released."""
        self.page.key_down(key)
        self.wait_game_frames(3)
        self.page.key_up(key)
        self.wait_game_frames(3)

    def hold_until(self, key, what, check, timeout):
        self.page.key_down(key)
        try:
            return wait_until(what, check, timeout)
        finally:
            self.page.key_up(key)

    def check_no_errors(self, when):
        errors = self.page.errors()
        if errors:
            raise StepFailed("the console had errors %s:\n  %s" % (when, "\n  ".join(errors)))

    def close(self):
        self.page.close()

    def report(self):
        """What a failure leaves behind: a screenshot, the console and the probe."""
        path = os.path.join(self.shots, "%s-FAILED.png" % self.name)
        lines = []
        try:
            self.page.save_screenshot(path)
            lines.append("screenshot: " + path)
        except Exception as e:  # the page may be gone; what else is known is still worth saying
            lines.append("no screenshot: %s" % e)
        for what, get in (("probe", self.probe), ("status line", self.status_line)):
            try:
                lines.append("%s: %s" % (what, get()))
            except Exception as e:
                lines.append("%s: unreadable (%s)" % (what, str(e).splitlines()[0]))
        lines += ["console %s: %s" % entry for entry in self.page.console[-30:]]
        return "\n    ".join(lines)


# ============================================================================ the record in IndexedDB

# Every file Emscripten's IDBFS keeps, from every database of the page's origin: its path, the
# time it was stored and its text.
READ_IDBFS = r"""(async () => {
  const req = r => new Promise((ok, no) => { r.onsuccess = () => ok(r.result); r.onerror = () => no(r.error); });
  const files = [];
  for (const info of await indexedDB.databases()) {
    const db = await req(indexedDB.open(info.name));
    if (db.objectStoreNames.contains('FILE_DATA')) {
      const store = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
      const keys = await req(store.getAllKeys()), values = await req(store.getAll());
      keys.forEach((key, i) => { const v = values[i];
        if (v && v.contents) files.push({db: info.name, path: String(key), time: +v.timestamp,
                                          text: new TextDecoder().decode(v.contents)}); });
    }
    db.close();
  }
  return JSON.stringify(files);
})()"""


def stored_record(game):
    """The record file as IDBFS stored it ({db, path, time, text}), or None."""
    files = json.loads(game.page.eval(READ_IDBFS, await_promise=True))
    found = [f for f in files if f["path"].endswith("/" + RECORD_NAME)]
    return found[0] if found else None


def record_values(stored):
    """The record's integers, checked for shape and checksums as on the desktop."""
    values = parse_record(stored["text"])
    problems = record_problems(values)
    if problems:
        raise StepFailed("the stored record is broken (%s)" % ", ".join(problems))
    return values


# ============================================================================ scenarios


def leave_warning_by_click(game):
    game.click(GAME_W // 2, GAME_H // 2)
    game.wait_mode("the loader, then the menu, after a click", MODE_MENU, timeout=LOAD_S)
    return game.at_rest("the menu with its score lists", is_menu)


def walk_until_score_changes(game, press_for):
    """Tries directions in turn until the score changes (a move scores; a wall, a ladder or the
    deadly edge may block one direction)."""
    start = game.probe()["score"]

    def scored():
        p = game.probe()
        return p if p["score"] != start or p["mode"] not in (MODE_PLAY, MODE_NEW_GAME) else None

    def try_directions():
        for direction in ("Right", "Up", "Down", "Left"):
            try:
                return press_for(direction, scored)
            except StepFailed:
                continue
        return None
    probe = wait_until("the hero to move and score", try_directions, MOVE_S, 0)
    if probe["score"] == start:
        raise StepFailed("the game left play (mode %d) before the score changed" % probe["mode"])
    return probe


def keyboard_mouse_and_record(run):
    """A first visit: warning, a click to the menu (sound starts), Enter to play, arrows move,
    Escape pauses, a hidden page suspends and saves, the game quits from the pause panel and its
    score is in the menu's lists — and still there after a reload, read back from IndexedDB."""
    game = run.open("keyboard")
    game.load()
    game.check_no_errors("on loading")
    probe = game.wait_mode("the warning screen", MODE_START)
    game.shot("warning", game.wait_screen("the warning screen", is_warning))
    if probe["audioContext"] == "running":
        raise StepFailed("audio runs before any gesture (the browser should hold it)")

    empty = game.shot("menu-empty", leave_warning_by_click(game))
    game.wait_probe("the audio context to run after the click", lambda p: p["audioContext"] == "running")

    game.press("Enter")
    game.wait_mode("play after Enter", MODE_PLAY)
    game.shot("play", game.wait_screen("the play screen", is_play))
    walk_until_score_changes(game, lambda key, ok: game.hold_until(key, "a move with " + key, ok, 2.5))
    game.shot("walked")

    game.press("Escape")
    game.shot("paused", game.wait_screen("the pause panel after Escape", is_paused))
    game.press("Enter")  # the resume button is highlighted
    game.wait_screen("play again after resume", is_play)

    before = stored_record(game)
    game.page.set_hidden(True)
    game.wait_probe("the game to suspend on a hidden page", lambda p: p["suspended"])
    saved = wait_until("the record to be stored on hiding the page",
                       lambda: (lambda r: r if r and (not before or r["time"] != before["time"]) else None)(
                           stored_record(game)), 15, 0.2)
    record_values(saved)
    game.page.set_hidden(False)
    game.wait_probe("the game to resume when shown", lambda p: not p["suspended"])
    game.shot("back-paused", game.wait_screen("the pause panel after the page came back", is_paused))

    game.press("Left")
    game.wait_screen("the highlight on the quit button", quit_is_highlighted)
    final = game.probe()["score"]
    game.press("Enter")
    game.shot("game-over", game.wait_screen("the game-over panel", is_game_over))
    game.wait_mode("the menu after the game", MODE_MENU, timeout=LOAD_S)
    after_game = game.shot("menu-after-game", game.at_rest("the menu with the new score", is_menu))
    if panel(after_game) == panel(empty):
        raise StepFailed("the menu's lists look the same after a game as before it")
    check_one_game_stored(game, final)

    game.reload()
    game.wait_mode("the warning screen after a reload", MODE_START)
    reloaded = game.shot("menu-after-reload", leave_warning_by_click(game))
    if panel(reloaded) != panel(after_game):
        raise StepFailed("after a reload the menu's lists differ from those the game ended with")
    check_one_game_stored(game, final)
    game.check_no_errors("while playing")
    game.close()


def panel(shot):
    """The menu's two score lists, as the points of each line of their text in place."""
    return menu_lists(shot)


def check_one_game_stored(game, score):
    """The stored record holds the finished game's score at the head of the first difficulty's
    lists (every game of this run is the first difficulty's)."""
    stored = stored_record(game)
    if stored is None:
        raise StepFailed("no record in IndexedDB after a finished game")
    best, last = score_lists(record_values(stored), 1)
    if last[0] != score or score not in best:
        raise StepFailed("the stored lists do not hold the game's score %d: best %s, last %s"
                         % (score, best, last))


def touch_starts_with_pad(run):
    """On a touch device: a tap leaves the warning screen, a tap on the start button starts a
    game by touch, and the on-screen direction pad shows."""
    game = run.open("touch", before_load=lambda page: page.enable_touch())
    game.load()
    game.wait_mode("the warning screen", MODE_START)
    game.tap(GAME_W // 2, GAME_H // 2)
    game.wait_mode("the menu after a tap", MODE_MENU, timeout=LOAD_S)
    game.shot("menu", game.at_rest("the menu", is_menu))
    game.tap(*START_BUTTON)
    probe = game.wait_mode("play after a tap on the start button", MODE_PLAY)
    game.shot("play")
    if probe["platform"] != PLATFORM_TOUCH or not probe["padShown"]:
        raise StepFailed("a game started by touch shows no pad: %s" % probe)
    game.check_no_errors("while playing by touch")
    game.close()


# A standard-mapping pad in place of the browser's gamepad list; the test sets its buttons and
# axes through window.__ttPad.set(buttons, axes).
STAND_IN_PAD = r"""(() => {
  const pad = {id: 'Tumbletop test pad (STANDARD GAMEPAD)', index: 0, connected: true,
               mapping: 'standard', timestamp: 0, axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  pad.set = (buttons, axes) => {
    pad.buttons.forEach((b, i) => { const v = buttons[i] || 0; b.value = v; b.pressed = v > 0.5; b.touched = v > 0; });
    pad.axes = (axes || [0, 0, 0, 0]).slice();
    pad.timestamp = performance.now();
  };
  window.__ttPad = pad;
  Object.defineProperty(Navigator.prototype, 'getGamepads',
                        {value: () => [pad, null, null, null], configurable: true});
  addEventListener('load', () => { const e = new Event('gamepadconnected'); e.gamepad = pad; dispatchEvent(e); });
})();"""
# The standard mapping's buttons.
PAD_A, PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT = 0, 12, 13, 14, 15
PAD_DIRECTIONS = {"Up": PAD_UP, "Down": PAD_DOWN, "Left": PAD_LEFT, "Right": PAD_RIGHT}


# The first difficulty button's green body, which fills its place only while that button is the
# highlighted one (drawn large); the button bobs a pixel or two at its edges, so its green is
# counted rather than its pixels compared.
EASY_GREEN = (78, 164, 75)
EASY_BOX = (190, 320, 310, 445)
EASY_HIGHLIGHTED = 1000


def first_difficulty_highlighted(shot):
    return shot.count(EASY_GREEN, 6, *EASY_BOX) > EASY_HIGHLIGHTED


def gamepad_walks_and_chooses(run):
    """A standard-mapping pad: A leaves the warning screen, the d-pad walks the menu's strip and
    back, A starts a game by pad, the d-pad walks the hero."""
    game = run.open("gamepad", before_load=lambda page: page.add_script_on_new_document(STAND_IN_PAD))
    game.load()
    game.wait_mode("the warning screen", MODE_START)

    def pad_press(button):
        game.page.eval("__ttPad.set({%d: 1})" % button)
        game.wait_game_frames(3)
        game.page.eval("__ttPad.set({})")
        game.wait_game_frames(3)

    pad_press(PAD_A)
    game.wait_mode("the menu after the pad's A", MODE_MENU, timeout=LOAD_S)
    if not first_difficulty_highlighted(game.shot("menu", game.at_rest("the menu", is_menu))):
        raise StepFailed("the menu did not open on its first difficulty")
    pad_press(PAD_RIGHT)
    if first_difficulty_highlighted(game.shot("menu-right", game.at_rest("the menu after d-pad right", is_menu))):
        raise StepFailed("d-pad right did not move the menu's highlight")
    pad_press(PAD_LEFT)
    if not first_difficulty_highlighted(game.shot("menu-left", game.at_rest("the menu after d-pad left", is_menu))):
        raise StepFailed("d-pad left did not bring the menu back to its first difficulty")

    pad_press(PAD_A)
    probe = game.wait_mode("play after the pad's A", MODE_PLAY)
    if probe["platform"] != PLATFORM_JOYSTICK:
        raise StepFailed("a game started with the pad is not a pad game: %s" % probe)
    game.wait_screen("the play screen", is_play)

    def hold_pad(direction, ok):
        game.page.eval("__ttPad.set({%d: 1})" % PAD_DIRECTIONS[direction])
        try:
            return wait_until("a move with the d-pad " + direction, ok, 2.5)
        finally:
            game.page.eval("__ttPad.set({})")
    walk_until_score_changes(game, hold_pad)
    game.shot("walked")
    game.check_no_errors("while playing with the pad")
    game.close()


# The music channel's state in the probe while a tune plays (audio/audio_device: ChannelState).
MUSIC_PLAYING = 1
# Game frames the tune must keep playing through: many more than the stream queues at its start,
# so only a stream refilled as the frames go by lasts them.
MUSIC_FRAMES = 900


def music_plays(run):
    """A game's tune starts after the first gesture and keeps playing: the stream is fed from
    the frames, as the desktop's thread feeds it."""
    game = run.open("music")
    game.load()
    game.wait_mode("the warning screen", MODE_START)
    leave_warning_by_click(game)
    game.press("Enter")
    game.wait_mode("play after Enter", MODE_PLAY)
    game.wait_probe("the tune to play", lambda p: p["musicState"] == MUSIC_PLAYING and
                    p["audioContext"] == "running")
    start = game.probe()["frames"]
    probe = game.wait_probe("%d frames of play" % MUSIC_FRAMES,
                            lambda p: p["frames"] >= start + MUSIC_FRAMES or p["musicState"] != MUSIC_PLAYING,
                            timeout=MOVE_S * 3)
    if probe["musicState"] != MUSIC_PLAYING:
        raise StepFailed("the tune stopped after %d frames: %s" % (probe["frames"] - start, probe))
    game.check_no_errors("while the tune played")
    game.close()


def f3_stops(run):
    """F3 quits at once: the frame loop stops and the page says so on its status line."""
    game = run.open("quit")
    game.load()
    game.wait_mode("the warning screen", MODE_START)
    game.page.key_down("F3")
    game.page.key_up("F3")
    game.page.wait_for("the page's stopped state", "document.body.dataset.state === 'stopped'", SCREEN_S)
    line = game.status_line()
    if STOPPED_LINE not in line:
        raise StepFailed("the status line after F3 says %r" % line)
    frames = game.probe()["frames"]
    game.animation_frames(30)
    if game.probe()["frames"] != frames:
        raise StepFailed("the game still draws after F3")
    game.check_no_errors("after quitting")
    game.close()


# ---- what the page says when something is missing

# Page-level stand-ins for a browser that lacks something, each run before the page's scripts.
NO_WEBGL = r"""(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    return /webgl/i.test(kind) ? null : getContext.call(this, kind, ...rest);
  };
})();"""
NO_STORAGE = r"""Object.defineProperty(window, 'indexedDB', {configurable: true,
  get() { throw new DOMException('storage is off in this window', 'SecurityError'); }});"""


def wait_error_line(game, what, words):
    """The page ends in its error state with one status line naming what is missing."""
    game.page.wait_for("the page's error state " + what,
                       "document.body.dataset.state === 'error'", LOAD_S)
    line = game.status_line()
    if not all(word in line.lower() for word in words):
        raise StepFailed("%s: the status line says %r" % (what, line))
    game.shot("error-line")


def missing_things_are_told(run):
    """A data package that fails to download and a browser without WebGL each end in one plain
    line saying what is missing; without storage the game still plays and says once that scores
    will not be kept."""
    game = run.open("no-data")
    game.page.call("Network.enable")
    game.page.call("Network.setBlockedURLs", {"urls": ["*tumbletop.data*"]})
    game.page.navigate(game.server.url)
    wait_error_line(game, "without its data package", ["data"])
    game.close()

    game = run.open("no-webgl", before_load=lambda page: page.add_script_on_new_document(NO_WEBGL))
    game.page.navigate(game.server.url)
    wait_error_line(game, "without WebGL", ["webgl"])
    game.close()

    game = run.open("no-storage", before_load=lambda page: page.add_script_on_new_document(NO_STORAGE))
    game.load()
    game.wait_mode("the warning screen without storage", MODE_START)
    if "scores will not be kept" not in game.status_line():
        raise StepFailed("without storage the status line says %r" % game.status_line())
    leave_warning_by_click(game)
    game.press("Enter")
    game.wait_mode("play without storage", MODE_PLAY)
    game.check_no_errors("without storage")
    game.close()


# ---- the golden walk

GOLDEN_SCREENS = ["warning", "loading", "menu", "options", "credits", "play", "pause", "gameover"]


# Differences between the WebGL frame and the desktop's reference that the two renderers may
# rightly make: OpenGL ES 2.0, which WebGL follows, leaves blending precision, sub-pixel vertex
# precision and which texel a nearest lookup picks exactly on a texel boundary to the
# implementation (SwiftShader here, Mesa's llvmpipe for the references). Such a pixel is
#   - "rounding": every channel within 1 of the reference (a blend rounded the other way), or
#   - "shifted": its colour is within SHIFT_TOLERANCE of a reference pixel at most
#     SHIFT_REACH pixels away, and the reference's colour is as near in the frame (an edge or a
#     texel row one step over: a shape moved, not changed).
# Anything else is "other": counted, boxed and shown. A screen passes with at most
# OTHER_BUDGET other pixels, which sampling at texel boundaries in scaled sprites leaves; a
# missing or changed line of text, a missing sprite or a wrong colour costs hundreds.
SHIFT_REACH, SHIFT_TOLERANCE, OTHER_BUDGET = 1, 4, 48


def golden_walk(run):
    """The desktop golden test's walk, run by the web host in the browser (golden-walk/ beside
    the site): each of the eight screens, read back from the WebGL canvas, is the desktop's
    reference pixel for pixel or differs only as the two renderers may; and the renderer's own
    read-back says the same as the canvas."""
    if not os.path.isfile(os.path.join(run.golden_site, "index.html")):
        raise StepFailed("the golden walk was not built beside the site (%s)" % run.golden_site)
    server = cdp.StaticServer(run.golden_site)
    try:
        game = run.open("golden")
        game.page.navigate(server.url)
        state = game.page.wait_for("the golden walk to finish", "document.body.dataset.golden || ''", LOAD_S)
        if state != "done":
            raise StepFailed("the golden walk %s" % state)
        problems = []
        for screen in GOLDEN_SCREENS:
            canvas = fetch_frame(game, screen, "canvas")
            renderer = fetch_frame(game, screen, "renderer")
            verdict, ok = compare_frames(run.shots, screen, canvas, reference(run.golden_refs, screen))
            print("    golden %-8s %s" % (screen, verdict), flush=True)
            if not ok:
                problems.append(screen + ": " + verdict)
            if renderer.px != canvas.px:
                problems.append("%s: the renderer's ReadPixels reads %s, unlike the canvas"
                                % (screen, "nothing" if not any(renderer.px) else "other pixels"))
        if problems:
            raise StepFailed("the browser's frames differ:\n    " + "\n    ".join(problems))
        game.check_no_errors("in the golden walk")
        game.close()
    finally:
        server.stop()


def fetch_frame(game, screen, which):
    """One frame the walk handed over, as a top-down RGB Shot: "canvas" is WebGL's RGBA read
    (rows from the bottom), "renderer" the renderer's 0xAARRGGBB ints (rows from the top)."""
    raw = base64.b64decode(game.page.eval("goldenFrameBase64(%s, %s)" % (json.dumps(screen), json.dumps(which))))
    if len(raw) != GAME_W * GAME_H * 4:
        raise StepFailed("%s: the %s frame has %d bytes" % (screen, which, len(raw)))
    if which == "canvas":
        stride = GAME_W * 4
        raw = b"".join(raw[y * stride:(y + 1) * stride] for y in range(GAME_H - 1, -1, -1))
        order = (0, 1, 2)
    else:
        order = (2, 1, 0)  # little-endian 0xAARRGGBB: blue, green, red, alpha
    rgb = bytearray(GAME_W * GAME_H * 3)
    for channel, source in enumerate(order):
        rgb[channel::3] = raw[source::4]
    return Shot(GAME_W, GAME_H, bytes(rgb))


def reference(folder, screen):
    with open(os.path.join(folder, screen + ".png"), "rb") as f:
        width, height, rgb = cdp.decode_png(f.read())
    return Shot(width, height, rgb)


def colour_near(shot, x, y, colour):
    """Whether a pixel within SHIFT_REACH of (x, y) has colour, within SHIFT_TOLERANCE."""
    for yy in range(max(0, y - SHIFT_REACH), min(shot.h, y + SHIFT_REACH + 1)):
        for xx in range(max(0, x - SHIFT_REACH), min(shot.w, x + SHIFT_REACH + 1)):
            i = 3 * (yy * shot.w + xx)
            if all(abs(shot.px[i + k] - colour[k]) <= SHIFT_TOLERANCE for k in range(3)):
                return True
    return False


def classify(actual, expected):
    """{"rounding": n, "shifted": n, "other": n} and the box around the other pixels."""
    counts, box, w = {"rounding": 0, "shifted": 0, "other": 0}, None, actual.w
    for y in range(actual.h):
        row = slice(3 * y * w, 3 * (y + 1) * w)
        if actual.px[row] == expected.px[row]:
            continue
        for x in range(w):
            i = 3 * (y * w + x)
            a, e = actual.px[i:i + 3], expected.px[i:i + 3]
            if a == e:
                continue
            if max(abs(a[k] - e[k]) for k in range(3)) <= 1:
                counts["rounding"] += 1
            elif colour_near(actual, x, y, e) and colour_near(expected, x, y, a):
                counts["shifted"] += 1
            else:
                counts["other"] += 1
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y),
                                                        max(box[2], x), max(box[3], y))
    return counts, box


def compare_frames(shots, screen, actual, expected):
    """(what differs, whether that is within the renderers' freedom). A differing frame is
    written to the shots folder with a picture of its differences: red where no rule explains
    the pixel, yellow where one does, on the dimmed reference."""
    if actual.px == expected.px:
        return "the same as the desktop, pixel for pixel", True
    counts, box = classify(actual, expected)
    os.makedirs(shots, exist_ok=True)
    actual.save_png(os.path.join(shots, "golden-%s.png" % screen))
    diff = bytearray(b >> 2 for b in expected.px)
    for i in range(0, len(diff), 3):
        if actual.px[i:i + 3] != expected.px[i:i + 3]:
            p = i // 3
            inside = box and box[0] <= p % actual.w <= box[2] and box[1] <= p // actual.w <= box[3]
            diff[i:i + 3] = b"\xff\0\0" if inside else b"\xff\xff\0"
    Shot(actual.w, actual.h, bytes(diff)).save_png(os.path.join(shots, "golden-%s-diff.png" % screen))
    verdict = "%d pixels differ: %d rounding, %d shifted, %d other" % (
        sum(counts.values()), counts["rounding"], counts["shifted"], counts["other"])
    if box:
        verdict += " within x %d..%d, y %d..%d" % (box[0], box[2], box[1], box[3])
    return verdict + " (golden-%s-diff.png)" % screen, counts["other"] <= OTHER_BUDGET


SCENARIOS = [keyboard_mouse_and_record, touch_starts_with_pad, gamepad_walks_and_chooses, music_plays, f3_stops,
             missing_things_are_told, golden_walk]

# ============================================================================ main


class Run:
    def __init__(self, browser, server, args):
        self.browser, self.server, self.shots = browser, server, args.shots
        self.golden_site, self.golden_refs = args.golden_site, args.golden_refs
        self.current = None

    def open(self, name, before_load=None):
        self.current = Game(self.browser, self.server, self.shots, name, before_load)
        return self.current


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the built site (build-web/site)")
    parser.add_argument("--shots", required=True, help="where screenshots go")
    parser.add_argument("--golden-site", help="the golden walk's page (default: golden-walk beside the site)")
    parser.add_argument("--golden-refs", default=os.path.join(HERE, "..", "game", "golden"),
                        help="the desktop's reference frames")
    parser.add_argument("--only", help="run only the scenarios whose name contains this")
    args = parser.parse_args()
    args.golden_site = args.golden_site or os.path.join(os.path.dirname(os.path.abspath(args.site)), "golden-walk")
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        print("SKIP: no web build at %s (bash tools/web.sh builds it)" % args.site)
        return SKIP

    server = cdp.StaticServer(args.site)
    browser = None
    failed, passed = [], 0
    try:
        browser = cdp.Browser(GAME_W, GAME_H)
        run = Run(browser, server, args)
        for scenario in SCENARIOS:
            if args.only and args.only not in scenario.__name__:
                continue
            started = time.monotonic()
            run.current = None
            try:
                scenario(run)
                passed += 1
                print("ok   %s (%.1f s)" % (scenario.__name__, time.monotonic() - started), flush=True)
            except Exception as e:
                failed.append(scenario.__name__)
                print("FAIL %s: %s" % (scenario.__name__, e), flush=True)
                if not isinstance(e, StepFailed):
                    traceback.print_exc()
                if run.current is not None:
                    print("    " + run.current.report(), flush=True)
                    try:
                        run.current.close()
                    except Exception:
                        pass
    finally:
        if browser is not None:
            browser.close()
        server.stop()
    print("%d passed, %d failed" % (passed, len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
