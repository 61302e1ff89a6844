# A small driver for headless Chromium through its DevTools protocol: a static file server on a
# free loopback port (a thread of this process), Chromium started with a user data folder of its
# own (removed afterwards) and its debugging port read from the DevToolsActivePort file it
# writes there, one WebSocket to the browser with a session per page, and the few page
# operations the web test and the web benchmarks need: navigate, evaluate, key/mouse/touch
# input, a hidden page, screenshots (decoded to RGB), console errors and exceptions.
# Everything waits for a counted event or a probed state with a deadline; nothing relies on a
# fixed pause being long enough.
# Depends on: Python 3 standard library, tests/common/testkit.py, python3-websocket (Debian), chromium (Debian) on the PATH.
#
# Sections: errors and waiting | static server | browser | page | keys | pictures

import base64
import contextlib
import functools
import http.server
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from testkit import StepFailed, die_with_parent, wait_until  # noqa: E402,F401

# ============================================================================ errors and waiting


# ============================================================================ static server

# The types a browser insists on: WebAssembly streaming compilation refuses any other type.
MIME_TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html",
              ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json"}


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **MIME_TYPES)

    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every load comes from the folder as it is now, never from the browser's cache.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class StaticServer:
    """Serves one folder on 127.0.0.1 at a port the system picks, from a thread of this process
    (so no server process can be left behind). Counts the requests for each path."""

    def __init__(self, folder):
        counts = self.requests = {}

        class Handler(_QuietHandler):
            def do_GET(self):
                counts[self.path] = counts.get(self.path, 0) + 1
                super().do_GET()

        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.httpd.daemon_threads = True
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


# ============================================================================ browser

CHROMIUM_FLAGS = [
    "--headless=new",
    "--remote-debugging-port=0",  # the port it took is read from DevToolsActivePort
    "--no-first-run", "--no-default-browser-check", "--disable-sync",
    "--disable-background-networking", "--disable-component-update",
    "--no-sandbox",  # tests run as root in CI, where Chromium's sandbox refuses to start
    # WebGL on the CPU: SwiftShader through ANGLE, which this Chromium allows only when asked.
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    # Pages that are not in front keep their frames and timers, as a visible tab does; the test
    # hides a page on purpose when it wants one hidden.
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows",
]
# The autoplay policy is left at Chromium's default on purpose: audio must wait for a gesture.


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    """Headless Chromium with a user data folder of its own, and one DevTools connection to it."""

    def __init__(self, width=640, height=480, extra_flags=()):
        exe = find_chromium()
        if exe is None:
            raise StepFailed("no chromium on this machine (apt-get install chromium)")
        self.profile = tempfile.mkdtemp(prefix="tt-chromium-")
        self.log_path = os.path.join(self.profile, "chromium.log")
        self.proc = None
        self.ws = None
        self._next_id = 0
        self.events = []  # every event received, in order: (sessionId, method, params)
        try:
            log = open(self.log_path, "wb")
            self.proc = subprocess.Popen(
                [exe, "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height)]
                + CHROMIUM_FLAGS + list(extra_flags) + ["about:blank"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True,
                preexec_fn=die_with_parent)
            log.close()
            port, path = self._read_active_port()
            self.ws = websocket.create_connection("ws://127.0.0.1:%d%s" % (port, path),
                                                  timeout=60, suppress_origin=True)
        except BaseException:
            self.close()
            raise

    def _read_active_port(self):
        """The port and browser path Chromium wrote once it listened."""
        port_file = os.path.join(self.profile, "DevToolsActivePort")

        def ready():
            if self.proc.poll() is not None:
                raise StepFailed("chromium exited (%d) before it listened: %s"
                                 % (self.proc.returncode, self.log_tail()))
            try:
                with open(port_file) as f:
                    lines = f.read().split("\n")
                return (int(lines[0]), lines[1]) if len(lines) >= 2 and lines[1] else None
            except (OSError, ValueError):
                return None
        return wait_until("chromium to write DevToolsActivePort", ready, 60)

    def log_tail(self, lines=15):
        try:
            with open(self.log_path, errors="replace") as f:
                return "".join(f.readlines()[-lines:])
        except OSError:
            return ""

    # ---- the protocol: commands and events over one socket

    def call(self, method, params=None, session=None, timeout=60):
        """Sends one command and returns its result; events that arrive meanwhile are kept."""
        wanted = self._send(method, params, session)
        deadline = time.monotonic() + timeout
        while True:
            reply = self._receive(deadline - time.monotonic())
            if reply is None and time.monotonic() > deadline:
                raise StepFailed("no answer to %s within %.0f s" % (method, timeout))
            if isinstance(reply, dict) and reply.get("id") == wanted:
                if "error" in reply:
                    raise StepFailed("%s failed: %s" % (method, reply["error"].get("message")))
                return reply.get("result", {})

    def _send(self, method, params, session):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        return self._next_id

    def _receive(self, wait):
        """One message: a reply is returned; an event is kept and True returned; None once
        `wait` s pass with nothing."""
        self.ws.settimeout(max(0.01, wait))
        try:
            raw = self.ws.recv()
        except websocket.WebSocketTimeoutException:
            return None
        message = json.loads(raw)
        if "method" in message:
            self.events.append((message.get("sessionId"), message["method"], message.get("params", {})))
            if message["method"] == "Page.javascriptDialogOpening":
                # A dialog stops the page's script, and every evaluation with it: it is dismissed
                # at once (its answer is not waited for) and the page reports it as an error.
                self._send("Page.handleJavaScriptDialog", {"accept": False}, message.get("sessionId"))
            return True
        return message

    def pump(self, seconds=0.0):
        """Takes in every event that has arrived, and those arriving for `seconds` more."""
        deadline = time.monotonic() + seconds
        while self._receive(max(deadline - time.monotonic(), 0.01)) is not None or time.monotonic() < deadline:
            pass

    def new_page(self, width=640, height=480):
        target = self.call("Target.createTarget", {"url": "about:blank", "newWindow": True,
                                                   "width": width, "height": height})["targetId"]
        session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session, width, height)

    def close(self):
        if self.ws is not None:
            with contextlib.suppress(Exception):
                self.call("Browser.close", timeout=10)
            with contextlib.suppress(Exception):
                self.ws.close()
            self.ws = None
        if self.proc is not None and self.proc.poll() is None:
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait(10)
        shutil.rmtree(self.profile, ignore_errors=True)


# ============================================================================ page

# What the browser asks a site for by itself: a missing one is no fault of the page.
BROWSER_OWN_REQUESTS = ("/favicon.ico",)


class Page:
    """One tab: its DevTools session, and what its console and errors said."""

    def __init__(self, browser, target, session, width, height):
        self.browser, self.target, self.session = browser, target, session
        self.width, self.height = width, height
        self._seen = len(browser.events)
        self.console = []  # (level, text) of every console message and uncaught exception
        for domain in ("Page", "Runtime", "Log"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def call(self, method, params=None, timeout=60):
        return self.browser.call(method, params, self.session, timeout)

    # ---- what the page said

    def take_events(self):
        """Events for this page since the last call; console messages are kept in self.console."""
        self.browser.pump()
        mine = [(m, p) for s, m, p in self.browser.events[self._seen:] if s == self.session]
        self._seen = len(self.browser.events)
        for method, params in mine:
            if method == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
                self.console.append((params["type"], text))
            elif method == "Runtime.exceptionThrown":
                d = params["exceptionDetails"]
                text = d.get("exception", {}).get("description") or d.get("text", "")
                self.console.append(("exception", text))
            elif method == "Page.javascriptDialogOpening":
                # A page must never stop on a dialog (a runtime error asking on standard input
                # used to end up as one); the browser connection dismissed it.
                self.console.append(("dialog", "%s dialog: %s" % (params.get("type"), params.get("message"))))
            elif method == "Log.entryAdded":
                e = params["entry"]
                self.console.append((e["level"], "%s %s" % (e.get("text", ""), e.get("url", ""))))
        return mine

    def errors(self):
        """Console errors, uncaught exceptions and dialogs, less the browser's own favicon request."""
        self.take_events()
        return [text for level, text in self.console if level in ("error", "exception", "assert", "dialog")
                and not any(own in text for own in BROWSER_OWN_REQUESTS)]

    # ---- loading and script

    def add_script_on_new_document(self, source):
        self.call("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def navigate(self, url, timeout=60):
        """Loads url and waits for its load event."""
        self.take_events()
        result = self.call("Page.navigate", {"url": url})
        if result.get("errorText"):
            raise StepFailed("loading %s failed: %s" % (url, result["errorText"]))
        wait_until("the page's load event",
                   lambda: any(m == "Page.loadEventFired" for m, _ in self.take_events()), timeout)

    def reload(self, timeout=60):
        self.take_events()
        self.call("Page.reload", {"ignoreCache": True})
        wait_until("the reloaded page's load event",
                   lambda: any(m == "Page.loadEventFired" for m, _ in self.take_events()), timeout)

    def eval(self, expression, await_promise=False, timeout=60):
        """The value of a JavaScript expression (JSON-able values come back as Python values)."""
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise}, timeout)
        if "exceptionDetails" in result:
            d = result["exceptionDetails"]
            raise StepFailed("%s threw: %s" % (expression[:80], d.get("exception", {}).get(
                "description") or d.get("text")))
        return result["result"].get("value")

    def wait_for(self, what, expression, timeout=30, interval=0.05):
        """Evaluates expression until it is true; returns its value."""
        return wait_until(what, lambda: self.eval(expression), timeout, interval)

    # ---- input: trusted events, as a person's (they count as user gestures)

    def key_down(self, name):
        k = KEYS[name]
        params = {"type": "rawKeyDown" if not k.text else "keyDown", "key": k.key, "code": k.code,
                  "windowsVirtualKeyCode": k.keycode, "nativeVirtualKeyCode": k.keycode}
        if k.text:
            params.update(text=k.text, unmodifiedText=k.text)
        self.call("Input.dispatchKeyEvent", params)

    def key_up(self, name):
        k = KEYS[name]
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": k.key, "code": k.code,
                                             "windowsVirtualKeyCode": k.keycode,
                                             "nativeVirtualKeyCode": k.keycode})

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "buttons": 1 if kind == "mousePressed" else 0,
                                                   "clickCount": 0 if kind == "mouseMoved" else 1})

    def touch_down(self, x, y):
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})

    def touch_up(self):
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def enable_touch(self):
        """Makes the page a touch device (ontouchstart, maxTouchPoints) as a phone's is."""
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    # ---- a hidden page

    def set_hidden(self, hidden):
        """Hides or shows the page as minimising its window does: document.hidden turns true and
        visibilitychange fires, then the window loses the focus (blur)."""
        window = self.call("Browser.getWindowForTarget", {"targetId": self.target})["windowId"]
        state = "minimized" if hidden else "normal"
        self.call("Browser.setWindowBounds", {"windowId": window, "bounds": {"windowState": state}})

    def close(self):
        self.browser.call("Target.closeTarget", {"targetId": self.target})

    # ---- pictures

    def screenshot_png(self):
        return base64.b64decode(self.call("Page.captureScreenshot", {"format": "png"})["data"])

    def screenshot(self, clip=None):
        """The page, or the clip {x, y, width, height, scale} of it, as (width, height, RGB)."""
        params = {"format": "png"}
        if clip:
            params["clip"] = clip
        return decode_png(base64.b64decode(self.call("Page.captureScreenshot", params)["data"]))

    def save_screenshot(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(self.screenshot_png())
        return path


# ============================================================================ keys


class Key:
    def __init__(self, key, code, keycode, text=""):
        self.key, self.code, self.keycode, self.text = key, code, keycode, text


# What a browser reports for each key a test presses: the key and code names and the legacy
# keyCode (which Emscripten's GLFW maps from).
KEYS = {
    "Enter": Key("Enter", "Enter", 13, "\r"),
    "Escape": Key("Escape", "Escape", 27),
    "Space": Key(" ", "Space", 32, " "),
    "Left": Key("ArrowLeft", "ArrowLeft", 37),
    "Up": Key("ArrowUp", "ArrowUp", 38),
    "Right": Key("ArrowRight", "ArrowRight", 39),
    "Down": Key("ArrowDown", "ArrowDown", 40),
    "F2": Key("F2", "F2", 113),
    "F3": Key("F3", "F3", 114),
    "O": Key("o", "KeyO", 79, "o"),
}


# ============================================================================ pictures


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def decode_png(data):
    """An 8-bit RGB or RGBA, non-interlaced PNG (what Chromium's screenshots are) as
    (width, height, RGB bytes with rows from the top)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise StepFailed("not a PNG")
    pos, idat, head = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 6) or interlace:
        raise StepFailed("unsupported PNG: depth %d colour type %d interlace %d" % (depth, colour, interlace))
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                up_left = prev[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + _paeth(left, prev[i], up_left)) & 0xFF
        out += line
        prev = line
    if bpp == 4:
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = out[0::4], out[1::4], out[2::4]
        out = rgb
    return width, height, bytes(out)
