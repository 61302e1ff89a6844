#!/usr/bin/env python3
# web_figures.py: what the web build costs a player, measured in headless Chromium (SwiftShader)
# through the browser test's DevTools driver, and printed beside its targets:
#   - download size: every file of the site gzipped (-9), and the total (target <= 3 MB);
#   - time to first frame: navigation start to the page's "running" state, median of fresh
#     loads from a loopback server that forbids caching (target <= 1 s);
#   - main-thread ms per play frame: the time inside each animation-frame callback (the game's
#     whole frame: events, updates, render, GL submission) while a game stands in play, median
#     and 95th percentile, beside the desktop build's main-thread ms per play frame (paced at 60
#     a second, from bench/game's tt_game_frame_cost_bench under Xvfb);
#   - memory over a soak: a simple bot plays game after game while the JS heap (after a
#     collection) and the WebAssembly memory are sampled; flat means no growth after warm-up.
#
#   bench/web/web_figures.sh [--site build-web/site] [--soak SECONDS (300)] [--frames N (600)]
#                            [--loads N (5)] [--desktop BUILD_DIR | --desktop none]
# Depends on: tests/web/cdp.py (python3-websocket, chromium), gzip (Python's), xvfb-run and the
# desktop build's tt_game_frame_cost_bench for the desktop figure.

import argparse
import gzip
import json
import os
import random
import re
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True
ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import cdp  # noqa: E402
from cdp import StepFailed, wait_until  # noqa: E402

MODE_MENU, MODE_START, MODE_PLAY = 1, 5, 10
TARGET_DOWNLOAD_MB, TARGET_FIRST_FRAME_S = 3.0, 1.0
MB = 1000 * 1000

# Measures the page from its first script on: each animation-frame callback's duration while
# __ttRecord is set, when the page first reached "running", and the WebAssembly memory the
# module exports (its size is the game's heap).
INSTRUMENT = r"""(() => {
  const raf = window.requestAnimationFrame.bind(window);
  window.__ttFrameMs = [];
  window.__ttRecord = false;
  window.requestAnimationFrame = cb => raf(ts => {
    const start = performance.now();
    try { cb(ts); } finally { if (window.__ttRecord) window.__ttFrameMs.push(performance.now() - start); }
  });
  const keep = result => {
    const exports = (result.instance || result).exports || {};
    for (const name in exports) if (exports[name] instanceof WebAssembly.Memory) window.__ttWasmMemory = exports[name];
    return result;
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    if (original) WebAssembly[name] = function () { return original.apply(this, arguments).then(keep); };
  }
  document.addEventListener('DOMContentLoaded', () => {
    const seen = () => { if (!window.__ttFirstFrame && document.body.dataset.state === 'running')
                           window.__ttFirstFrame = performance.now(); };
    new MutationObserver(seen).observe(document.body, {attributes: true});
    seen();
  });
})();"""
WASM_BYTES = ("(window.__ttWasmMemory || (typeof wasmMemory !== 'undefined' ? wasmMemory : null) || "
              "{buffer: {byteLength: -1}}).buffer.byteLength")

# ============================================================================ figures


def download_sizes(site):
    """{file: (bytes, gzipped bytes)} of every file in the site."""
    sizes = {}
    for folder, _, files in os.walk(site):
        for name in sorted(files):
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                data = f.read()
            sizes[os.path.relpath(path, site)] = (len(data), len(gzip.compress(data, 9)))
    return sizes


def probe(page):
    return json.loads(page.eval("JSON.stringify(window.tumbletopProbe())"))


def wait_mode(page, what, mode, timeout=60):
    return wait_until(what, lambda: probe(page)["mode"] == mode, timeout)


def first_frame_times(page, url, loads):
    times = []
    for _ in range(loads):
        page.navigate(url)
        times.append(page.wait_for("the first frame", "window.__ttFirstFrame || 0", 60) / 1000.0)
    return times


def press_until(page, key, what, mode):
    """Presses key (held for a few frames) until the game is in mode: the menu takes no key
    while it slides in."""
    def pressed():
        page.key_down(key)
        frames = probe(page)["frames"]
        wait_until("frames with %s held" % key, lambda: probe(page)["frames"] >= frames + 3, 30)
        page.key_up(key)
        return wait_until_quietly(lambda: probe(page)["mode"] == mode, 1.0)
    wait_until(what, pressed, 60, 0)


def wait_until_quietly(check, timeout):
    try:
        return wait_until("", check, timeout)
    except StepFailed:
        return False


def to_play(page):
    """From a freshly loaded page: a click past the warning screen, Enter on the menu."""
    wait_mode(page, "the warning screen", MODE_START)
    page.click(320, 240)
    wait_mode(page, "the menu", MODE_MENU)
    press_until(page, "Enter", "play after Enter", MODE_PLAY)


def play_frame_ms(page, frames):
    """Durations of `frames` animation-frame callbacks in play, after the room has come in."""
    page.eval("new Promise(done => { let n = 120; const t = () => --n ? requestAnimationFrame(t) : "
              "done(1); requestAnimationFrame(t); })", await_promise=True)
    page.eval("window.__ttFrameMs = []; window.__ttRecord = true")
    wait_until("%d play frames" % frames, lambda: page.eval("__ttFrameMs.length") >= frames, 120, 0.5)
    page.eval("window.__ttRecord = false")
    if probe(page)["mode"] != MODE_PLAY:
        print("note: the game left play while the frames were measured", file=sys.stderr)
    return page.eval("__ttFrameMs")


def heap_sample(page):
    page.call("HeapProfiler.collectGarbage")
    js = page.call("Runtime.getHeapUsage")["usedSize"]
    return js, page.eval(WASM_BYTES)


def soak(page, seconds, samples):
    """A bot plays for `seconds` (a direction held now and then in play, Enter on the menu, so
    games end and start again); returns [(elapsed s, JS heap bytes, wasm bytes, games started)]."""
    rng = random.Random(7)
    start = time.monotonic()
    every = seconds / samples
    rows, games, next_sample = [], 0, 0.0
    while True:
        elapsed = time.monotonic() - start
        if elapsed >= next_sample:
            js, wasm = heap_sample(page)
            rows.append((elapsed, js, wasm, games))
            next_sample += every
            if elapsed >= seconds:
                return rows
        mode = probe(page)["mode"]
        if mode == MODE_MENU:
            press_until(page, "Enter", "a new game", MODE_PLAY)
            games += 1
        elif mode == MODE_PLAY:
            # Left steps back onto a marked cell now and then: games end and new ones start.
            key = rng.choice(["Right", "Right", "Up", "Down", "Left"])
            page.key_down(key)
            time.sleep(0.3)
            page.key_up(key)
        time.sleep(0.2)


def desktop_play_ms(build):
    """The desktop's main-thread ms per play frame (paced and back to back), or None."""
    bench = os.path.join(build, "bench", "game", "tt_game_frame_cost_bench")
    if not os.path.exists(bench):
        subprocess.run(["cmake", "--build", build, "--target", "tt_game_frame_cost_bench", "tt_data",
                        "-j2"], check=True, stdout=subprocess.DEVNULL)
    out = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", bench], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    found = {}
    for line in out.splitlines():
        m = re.search(r"screen=(play(?:-paced)?)\b.*?\bmain_ms=([0-9.]+)", line)
        if m:
            found[m.group(1)] = float(m.group(2))
    return found


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


# ============================================================================ main


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--soak", type=float, default=300, help="seconds of play (0: none)")
    parser.add_argument("--frames", type=int, default=600)
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--desktop", default=os.path.join(ROOT, "build"),
                        help="desktop build folder for its figure, or none")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit("no site at %s: bash tools/web.sh builds it" % args.site)

    print("# %s load: %s" % (time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime()),
                             " ".join(open("/proc/loadavg").read().split()[:3])))
    sizes = download_sizes(args.site)
    total = sum(z for _, z in sizes.values())
    print("\n| file | bytes | gzip -9 bytes |\n|---|---|---|")
    for name, (raw, z) in sorted(sizes.items()):
        print("| %s | %d | %d |" % (name, raw, z))
    print("| total | %d | %d |" % (sum(r for r, _ in sizes.values()), total))

    server = cdp.StaticServer(args.site)
    browser = cdp.Browser()
    try:
        page = browser.new_page()
        page.add_script_on_new_document(INSTRUMENT)
        firsts = first_frame_times(page, server.url, args.loads)
        to_play(page)
        frames = play_frame_ms(page, args.frames)
        rows = soak(page, args.soak, 10) if args.soak > 0 else []
        errors = page.errors()
    finally:
        browser.close()
        server.stop()
    desktop = {} if args.desktop == "none" else desktop_play_ms(args.desktop)

    print("\ntime to first frame, s (each load): " + ", ".join("%.3f" % t for t in firsts))
    web_ms = statistics.median(frames)
    # The page's clock is coarse (0.1 ms without cross-origin isolation): the mean of many
    # frames is the finer figure.
    print("web play frame, main-thread ms: median %.3f, mean %.3f, p95 %.3f, max %.3f over %d frames"
          % (web_ms, statistics.mean(frames), percentile(frames, 0.95), max(frames), len(frames)))
    if desktop:
        print("desktop play frame, main-thread ms: paced %.3f, back to back %.3f (tt_game_frame_cost_bench)"
              % (desktop.get("play-paced", float("nan")), desktop.get("play", float("nan"))))
    if rows:
        print("\n| s | JS heap MB | wasm memory MB | games |\n|---|---|---|---|")
        for elapsed, js, wasm, games in rows:
            print("| %.0f | %.2f | %.2f | %d |" % (elapsed, js / MB, wasm / MB, games))
    if errors:
        print("\nconsole errors during the run:\n  " + "\n  ".join(errors))

    print()
    checks = [("download size, gzip MB", total / MB, "<= %.1f" % TARGET_DOWNLOAD_MB, total / MB <= TARGET_DOWNLOAD_MB),
              ("time to first frame s (median)", statistics.median(firsts), "<= %.1f" % TARGET_FIRST_FRAME_S,
               statistics.median(firsts) <= TARGET_FIRST_FRAME_S)]
    if desktop.get("play-paced"):
        checks.append(("web median / desktop paced main-thread ms per play frame",
                       web_ms / desktop["play-paced"], "(none)", None))
        checks.append(("web mean / desktop paced main-thread ms per play frame",
                       statistics.mean(frames) / desktop["play-paced"], "(none)", None))
    if len(rows) >= 3:
        # Growth after the first sample (warm-up: the loader's and the first game's allocations).
        js_growth = (rows[-1][1] - rows[1][1]) / MB
        wasm_growth = (rows[-1][2] - rows[1][2]) / MB
        checks.append(("JS heap growth after warm-up MB", js_growth, "flat (< 1)", abs(js_growth) < 1))
        checks.append(("wasm memory growth after warm-up MB", wasm_growth, "flat (0)", wasm_growth == 0))
    for name, value, target, ok in checks:
        verdict = "" if ok is None else ("met" if ok else "MISSED")
        print("%s: %.3f (target %s) %s" % (name, value, target, verdict))


if __name__ == "__main__":
    main()
