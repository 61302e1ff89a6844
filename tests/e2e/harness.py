# The machinery of the end-to-end test: a private X server, the real game started in a folder of
# its own with OpenAL Soft recording the mix to a wave file, real X input, window grabs with
# colour checks, the captured sound, and the game's record file. Everything waits on a condition
# with a deadline; nothing relies on a fixed pause being long enough.
# Depends on: Python 3 standard library, tests/common/testkit.py; Xvfb, xdotool, ImageMagick's import, xmessage
# (x11-utils) on the PATH.
#
# Sections: errors and waiting | X server | screen grabs | the game process | sound capture |
#           the record file

import os
import shutil
import signal
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from testkit import StepFailed, die_with_parent, wait_until  # noqa: E402,F401

# ============================================================================ errors and waiting


def run(args, env, timeout=30, check=True):
    done = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=timeout, text=True)
    if check and done.returncode != 0:
        raise StepFailed("%s failed (%d): %s" % (" ".join(args), done.returncode, done.stderr.strip()))
    return done.stdout


# ============================================================================ X server

TOOLS = ("Xvfb", "xdotool", "import", "xmessage")


def check_tools():
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        raise StepFailed("missing on this machine: %s (tools/setup.sh installs them)" % ", ".join(missing))



class XServer:
    """Xvfb on a display number it picks itself (-displayfd), so parallel runs never collide."""

    def __init__(self, width=1024, height=768):
        read_end, write_end = os.pipe()
        self.proc = spawn(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.stop()
            raise StepFailed("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        self.env.pop("XAUTHORITY", None)
        wait_until("the X server to answer",
                   lambda: subprocess.run(["xdotool", "getmouselocation"], env=self.env,
                                          stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL).returncode == 0, 10)

    def stop(self):
        stop_process(self.proc)


def spawn(args, **kwargs):
    return subprocess.Popen(args, start_new_session=True, preexec_fn=die_with_parent, **kwargs)


def stop_process(proc, grace=3):
    """Ends a process started in its own session, and everything it started, whatever state it
    is in (a stopped process is continued first so that it can die)."""
    if proc is None or proc.poll() is not None:
        return
    try:
        os.killpg(proc.pid, signal.SIGCONT)
        os.killpg(proc.pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        proc.wait(10)


class OtherWindow:
    """A second X client's window that can take the input focus away from the game. It sits in
    the bottom right corner of the screen, clear of the game's window, which stays in every grab."""

    def __init__(self, xserver):
        self.env = xserver.env
        self.proc = spawn(["xmessage", "-title", "tt-elsewhere", "-geometry", "-0-0", "elsewhere"],
                          env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = wait_until("the other window",
                                 lambda: find_window(self.env, "^tt-elsewhere$"), 10, 0.1)

    def take_focus(self):
        run(["xdotool", "windowfocus", "--sync", self.window], self.env)

    def close(self):
        stop_process(self.proc)


def find_window(env, pattern, how="--name"):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", how, pattern], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
    return out[0] if out else None


# ============================================================================ screen grabs


class Shot:
    """One grab of the game window as 8-bit RGB."""

    def __init__(self, width, height, pixels):
        self.w, self.h, self.px = width, height, pixels

    def at(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.px[i:i + 3])

    def count(self, colour, tol, x0, y0, x1, y1):
        """Pixels within tol of colour (each channel) in the rectangle [x0, x1) x [y0, y1)."""
        r, g, b = colour
        n = 0
        px, w = self.px, self.w
        for y in range(y0, y1):
            row = y * w * 3
            for x in range(x0, x1):
                i = row + x * 3
                if abs(px[i] - r) <= tol and abs(px[i + 1] - g) <= tol and abs(px[i + 2] - b) <= tol:
                    n += 1
        return n

    def share(self, colour, tol, x0, y0, x1, y1):
        return self.count(colour, tol, x0, y0, x1, y1) / float((x1 - x0) * (y1 - y0))

    def mask(self, accept, x0, y0, x1, y1):
        """The set of points in the rectangle whose colour passes accept(r, g, b)."""
        found = set()
        for y in range(y0, y1):
            for x in range(x0, x1):
                if accept(*self.at(x, y)):
                    found.add((x, y))
        return found

    def text_lines(self, accept, x0, y0, x1, y1):
        """Lines of text in a rectangle: the points passing accept(r, g, b), split where a pixel
        row holds none of them."""
        lines, current = [], []
        for y in range(y0, y1):
            row = [(x, y) for x in range(x0, x1) if accept(*self.at(x, y))]
            if row:
                current.extend(row)
            elif current:
                lines.append(frozenset(current))
                current = []
        if current:
            lines.append(frozenset(current))
        return lines

    def save_png(self, path):
        raw = b"".join(b"\0" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))
        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data +
                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


def parse_ppm(data):
    """A binary PPM (P6, 8 bits) as a Shot, or None when it is not whole."""
    fields, at = [], 0
    while len(fields) < 4:
        while at < len(data) and data[at:at + 1].isspace():
            at += 1
        start = at
        while at < len(data) and not data[at:at + 1].isspace():
            at += 1
        if start == at:
            return None
        fields.append(data[start:at])
    if fields[0] != b"P6" or fields[3] != b"255":
        return None
    w, h = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + w * h * 3]
    return Shot(w, h, pixels) if len(pixels) == w * h * 3 else None


# ============================================================================ the game process


class Game:
    """The real program on a private X server, recording its sound.

    command is the program or its launcher, started in cwd; name labels this run's files in
    workdir: its output, its sound (capture, the wave file OpenAL Soft writes the mix to) and
    the sound configuration."""

    def __init__(self, xserver, command, cwd, workdir, name, extra_env=None):
        self.x = xserver
        self.workdir = workdir
        self.capture = os.path.join(workdir, name + "-sound.wav")
        self.stdout_path = os.path.join(workdir, name + "-stdout.txt")
        conf = os.path.join(workdir, name + "-alsoft.conf")
        with open(conf, "w") as f:
            f.write("[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=22050\n"
                    "[wave]\nfile=%s\n" % self.capture)
        env = dict(xserver.env, ALSOFT_CONF=conf)
        env.update(extra_env or {})
        self.stdout_file = open(self.stdout_path, "wb")
        self.proc = spawn(command, cwd=cwd, env=env, stdout=self.stdout_file,
                          stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.window = wait_until("a window titled Tumbletop", self._find_window, 30, 0.1)

    def _find_window(self):
        if self.proc.poll() is not None:
            raise StepFailed("the game ended at start-up with status %s:\n%s"
                             % (self.proc.returncode, self.output()))
        return find_window(self.x.env, "^Tumbletop$")

    def output(self):
        if not self.stdout_file.closed:
            self.stdout_file.flush()
        with open(self.stdout_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    # ------------------------------------------------------------------ input

    def xdo(self, *args):
        run(["xdotool"] + list(args), self.x.env)

    def focus(self):
        self.xdo("windowfocus", "--sync", self.window)

    def click(self, x, y):
        self.xdo("mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def key_down(self, key):
        self.xdo("keydown", key)

    def key_up(self, key):
        self.xdo("keyup", key)

    def hold_until(self, key, what, check, timeout):
        """Holds key (a real press through the X test extension) until check() passes."""
        self.key_down(key)
        try:
            return wait_until(what, check, timeout, 0.02)
        finally:
            self.key_up(key)

    def tap(self, key, what, check, timeout):
        """Presses and releases key, again and again, until check() passes."""
        def press_and_look():
            self.key_down(key)
            try:
                return wait_until(what, check, 0.25, 0.02)
            except StepFailed:
                return None
            finally:
                self.key_up(key)
        return wait_until(what, press_and_look, timeout, 0.05)

    # ------------------------------------------------------------------ looking

    def grab(self):
        """The window as it is now. The game is held still while the grab is taken, so a screen
        that lasts only a few frames is seen whole however slow the grab is."""
        os.kill(self.proc.pid, signal.SIGSTOP)
        try:
            done = subprocess.run(["import", "-silent", "-window", self.window, "-depth", "8", "ppm:-"],
                                  env=self.x.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  timeout=30)
        finally:
            os.kill(self.proc.pid, signal.SIGCONT)
        return parse_ppm(done.stdout) if done.returncode == 0 else None

    def wait_screen(self, what, ready, timeout=20):
        """Grabs until ready(shot) is true; returns that shot."""
        def look():
            if self.proc.poll() is not None:
                raise StepFailed("the game ended (status %s) while waiting for %s:\n%s"
                                 % (self.proc.returncode, what, self.output()))
            shot = self.grab()
            return shot if shot is not None and ready(shot) else None
        return wait_until(what, look, timeout, 0.02)

    # ------------------------------------------------------------------ ending

    def wait_exit(self, timeout=15):
        status = wait_until("the game to end", lambda: self.proc.poll() is not None, timeout)
        self.stdout_file.close()
        return self.proc.returncode if status else None

    def kill(self):
        stop_process(self.proc, grace=1)
        if not self.stdout_file.closed:
            self.stdout_file.close()


# ============================================================================ sound capture


class Capture:
    """The wave file OpenAL Soft's wave backend writes while the game runs (16-bit stereo)."""

    def __init__(self, path):
        self.path = path

    def mark(self):
        """The current end of the recording, to cut out what is heard from here on."""
        return os.path.getsize(self.path) if os.path.exists(self.path) else 0

    def _data_start(self, data):
        at = 12
        while at + 8 <= len(data):
            size = struct.unpack_from("<I", data, at + 4)[0]
            if data[at:at + 4] == b"data":
                return at + 8
            at += 8 + size
        return None

    def samples(self, start_mark, end_mark=None):
        """Sample values recorded between two marks (from the start of the data, at least)."""
        with open(self.path, "rb") as f:
            data = f.read()
        first = self._data_start(data)
        if first is None:
            return []
        start = max(first, start_mark)
        end = len(data) if end_mark is None else min(end_mark, len(data))
        start += (start - first) % 2
        end -= (end - start) % 2
        if end <= start:
            return []
        return struct.unpack("<%dh" % ((end - start) // 2), data[start:end])

    def peak(self, start_mark, end_mark=None):
        values = self.samples(start_mark, end_mark)
        return max((abs(v) for v in values), default=0)

    def loud_share(self, start_mark, end_mark=None, window=2205 * 2, level=300):
        """The share of 50 ms windows whose peak reaches level."""
        values = self.samples(start_mark, end_mark)
        windows = [values[i:i + window] for i in range(0, len(values) - window + 1, window)]
        if not windows:
            return 0.0
        loud = sum(1 for w in windows if max(abs(v) for v in w) >= level)
        return loud / float(len(windows))

    def seconds(self, start_mark, end_mark):
        return (end_mark - start_mark) / (22050.0 * 4)


# ============================================================================ the record file

SECTION_SIZES = (26, 9, 8 * 21)


def parse_record(text):
    """The game's record text as a list of integers; checks its shape (every integer followed by
    "|")."""
    if not text.endswith("|"):
        raise StepFailed("the record does not end with a separator: %r" % text[-40:])
    return [int(part) for part in text[:-1].split("|")]


def read_record(path):
    """The game's record file as a list of integers."""
    with open(path, "rb") as f:
        return parse_record(f.read().decode("utf-8"))


def wrap32(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value


def record_problems(values):
    """What is wrong with a record: its length and the checksum of each of its sections."""
    problems = []
    if len(values) != sum(SECTION_SIZES):
        return ["%d integers instead of %d" % (len(values), sum(SECTION_SIZES))]
    settings = values[0:25]
    if wrap32(sum(i * v for i, v in enumerate(settings))) != values[25]:
        problems.append("settings checksum")
    words = values[26:34]
    if wrap32(sum(words)) != values[34]:
        problems.append("badge checksum")
    for g in range(8):
        group = values[35 + 21 * g:35 + 21 * (g + 1)]
        total = sum((j + 4) * group[2 * j] + (j + g + 3) * group[2 * j + 1] for j in range(10))
        if wrap32(total) != group[20]:
            problems.append("high-score group %d checksum" % g)
    return problems


def score_lists(values, difficulty):
    """(best ten, last ten) of a difficulty 1..3 from a record."""
    group = values[35 + 21 * (difficulty - 1):35 + 21 * difficulty]
    return [group[2 * j] for j in range(10)], [group[2 * j + 1] for j in range(10)]
