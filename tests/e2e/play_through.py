#!/usr/bin/env python3
# End to end: the real Tumbletop played the way a person plays it, on a private X server with
# real X input, its sound recorded through OpenAL Soft's wave backend, in a fresh folder that
# holds only data/. Each step waits for what it expects to see (colours at known places) with a
# deadline, saves a screenshot under the build folder, and fails with what it saw otherwise.
# Then the game is installed into a temporary prefix and started through its launcher from /.
# Depends on: harness.py beside it; the built program, its data and the build folder (given on
# the command line); cmake (for the install); Xvfb, xdotool, ImageMagick, xmessage.
#
#   play_through.py --game BUILD/tumbletop --data BUILD/data --build BUILD --cmake CMAKE
#
# Sections: screens | steps | the installed game | main

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.dont_write_bytecode = True  # nothing compiled is left in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (Capture, Game, OtherWindow, StepFailed, XServer, check_tools,  # noqa: E402
                     read_record, record_problems, run, score_lists, wait_until)

# ============================================================================ screens
# What each screen looks like in the 640 x 480 window. The checks use the colours the game
# itself draws (text, panels, clear colours), never the colours of the generated art, so that
# an art pass cannot break them; where a screen shows chance (the room, the background colour)
# they compare a screen with itself.

BLACK, YELLOW = (0, 0, 0), (255, 255, 0)
LOADING_BACK = (40, 40, 80)
LOADING_DISC = (212, 212, 16)  # the disc's yellow at alpha 0.8 over the loading background
TOP_LIST, LAST_LIST = (255, 200, 100), (200, 255, 100)  # the menu's score lists
GAME_OVER_TEXT = (255, 180, 180)
PAUSE_RING = (255, 255, 100)
PANEL_X = 490  # the menu's score panel covers the window right of this (140 wide, sliding in)
MINUS_1_DBFS = 29204  # 32767 * 10^(-1/20): the recorded mix's ceiling


def is_warning(shot):
    """Black, with the yellow heading across the top and nowhere else."""
    return (shot.count(YELLOW, 8, 0, 0, 640, 64) > 500 and
            shot.count(YELLOW, 8, 0, 64, 640, 480) == 0 and
            shot.share(BLACK, 0, 0, 64, 640, 190) > 0.99)


def is_loading(shot):
    """The loading background above and below the band, the yellow disc in the middle."""
    return (shot.share(LOADING_BACK, 3, 0, 0, 640, 40) > 0.95 and
            shot.share(LOADING_BACK, 3, 0, 440, 640, 480) > 0.95 and
            shot.count(LOADING_DISC, 6, 180, 100, 460, 190) > 3000)


def list_lines(shot, colour, y0, y1):
    """The lines (title and rows) of one of the menu's score lists, as point sets in place."""
    return shot.text_lines(lambda r, g, b: abs(r - colour[0]) <= 2 and abs(g - colour[1]) <= 2
                           and abs(b - colour[2]) <= 2, PANEL_X, y0, 640, y1)


def menu_lists(shot):
    """(best list, last list) lines of the menu's panel; each should hold a title and 10 rows."""
    return list_lines(shot, TOP_LIST, 30, 250), list_lines(shot, LAST_LIST, 250, 480)


def is_menu(shot):
    """The score panel on the right with both lists whole, and their colours nowhere else."""
    top, last = menu_lists(shot)
    return (len(top) == 11 and len(last) == 11 and
            shot.count(TOP_LIST, 2, 0, 0, PANEL_X, 480) == 0 and
            shot.count(LAST_LIST, 2, 0, 0, PANEL_X, 480) == 0)


def background(shot):
    """The play screen's clear colour: the room's edge columns above the hero are empty."""
    counts = {}
    for y in range(40, 200, 2):
        for x in range(0, 40, 2):
            c = shot.at(x, y)
            counts[c] = counts.get(c, 0) + 1
    colour, n = max(counts.items(), key=lambda item: item[1])
    return colour if n > 0.9 * sum(counts.values()) else None


def score_digits(shot):
    """The points of the score in the play screen's panel (green at alpha 0.8 over anything)."""
    return shot.mask(lambda r, g, b: 75 <= r <= 135 and g >= 200 and 75 <= b <= 135, 256, 14, 384, 42)


def is_room(shot):
    """Tiles over most of the middle columns, plain background at the edges."""
    back = background(shot)
    return back is not None and shot.share(back, 2, 95, 60, 500, 420) < 0.3


def is_play(shot):
    """The room with the score panel over it."""
    return is_room(shot) and len(score_digits(shot)) > 100


def pause_body_share(shot):
    """How much of the pause panel's orange body (over the dimmed room) shows."""
    return len(shot.mask(lambda r, g, b: 170 <= r <= 215 and 95 <= g <= 145 and b <= 45,
                         185, 200, 455, 285)) / (270.0 * 85)


def is_paused(shot):
    return pause_body_share(shot) > 0.5


def quit_is_highlighted(shot):
    """The highlight ring sits on the quit button, at the panel's top left."""
    return is_paused(shot) and shot.count(PAUSE_RING, 20, 140, 144, 220, 224) > 300


def is_game_over(shot):
    """"GAME" and "OVER" in their pink, at the places where the sliding bands stop."""
    return (shot.count(GAME_OVER_TEXT, 4, 150, 190, 300, 240) > 300 and
            shot.count(GAME_OVER_TEXT, 4, 340, 240, 490, 290) > 300)


# ============================================================================ steps


class PlayThrough:
    """One run of the program, with numbered screenshots of its steps."""

    def __init__(self, xserver, shots_dir, label, command, cwd, workdir, extra_env=None, start_in=None):
        """cwd is the game's own folder (data/ and the record); start_in where it is started from,
        when a launcher takes it there."""
        self.shots_dir, self.label = shots_dir, label
        self.workdir, self.cwd = workdir, cwd
        self.game = Game(xserver, command, start_in or cwd, workdir, label, extra_env)
        self.sound = Capture(self.game.capture)
        self.x = xserver
        self.step = 0

    def shot(self, name, shot):
        self.step += 1
        shot.save_png(os.path.join(self.shots_dir, "%s-%02d-%s.png" % (self.label, self.step, name)))
        print("  %s %02d %s" % (self.label, self.step, name), flush=True)
        return shot

    def record_path(self):
        return os.path.join(self.cwd, ".vesperstate")

    # ------------------------------------------------------------------ start-up

    def warning_screen(self):
        self.game.focus()
        self.shot("warning", self.game.wait_screen("the warning screen", is_warning, 30))

    def click_to_loading(self):
        """A click leaves the warning screen; the loading screen shows and the studio sting plays."""
        before = self.sound.mark()
        self.game.click(320, 240)
        self.shot("loading", self.game.wait_screen("the loading screen after a click", is_loading, 15))
        wait_until("the studio sting in the captured sound",
                   lambda: self.sound.peak(before) > 2000, 15, 0.1)

    def main_menu(self, name="menu"):
        """Waits for the menu with both lists whole and at rest (the panel slides in, and the
        game-over panel fades out over it): the same lists in every grab for a third of a second.
        Returns them."""
        still = {"lists": None, "since": 0.0}

        def settled(shot):
            if not is_menu(shot):
                still["lists"] = None
                return False
            lists, now = menu_lists(shot), time.monotonic()
            if lists != still["lists"]:
                still["lists"], still["since"] = lists, now
            return now - still["since"] >= 0.35
        self.shot(name, self.game.wait_screen("the main menu with its score lists at rest", settled, 30))
        return still["lists"]

    # ------------------------------------------------------------------ play

    def start_game(self):
        """Enter starts a game at the highlighted difficulty; the music starts with it. The menu
        has no music: once the sting is over the recording goes quiet, which shows that what is
        heard in play is the game's own doing."""
        def quiet():
            end = self.sound.mark()
            return self.sound.seconds(0, end) > 1 and self.sound.peak(end - 22050 * 4 // 2, end) < 100
        wait_until("the menu to fall quiet after the sting", quiet, 20, 0.1)
        self.game.focus()
        self.game.tap("Return", "the play screen after Enter",
                      lambda: (lambda s: s is not None and is_play(s))(self.game.grab()), 20)
        self.music_from = self.sound.mark()
        self.shot("play", self.game.wait_screen("the play screen", is_play, 10))

    def walk(self):
        """Arrow keys move Hopkin (the reels turn first, and he may face a wall, a ladder or the
        deadly edge): each move scores, so the score in the panel changes."""
        start = self.game.wait_screen("the play screen", is_play, 10)
        before = score_digits(start)

        def moved():
            shot = self.game.grab()
            if shot is not None and is_play(shot) and len(score_digits(shot) ^ before) > 15:
                return shot
            return None

        def try_keys():
            for key in ("Right", "Up", "Down", "Left"):
                try:
                    return self.game.hold_until(key, "a move with " + key, moved, 2.5)
                except StepFailed:
                    continue
            return None
        self.shot("walked", wait_until("Hopkin to move and score", try_keys, 40, 0))

    def toggle_score_panel(self):
        """F2 hides the score panel and F2 again shows it; the room stays."""
        def hud_hidden(shot):
            return is_room(shot) and not score_digits(shot)
        for name, ready in (("score-panel-hidden", hud_hidden), ("score-panel-shown", is_play)):
            self.game.focus()
            self.game.key_down("F2")
            self.game.key_up("F2")
            self.shot(name, self.game.wait_screen("F2 to give the " + name.replace("-", " "), ready, 10))

    def check_music(self):
        """Music plays through the game: the sound since it started is hardly ever quiet, for
        longer than any sound effect lasts. And the steps, spins and reel stops heard over it
        never bring the mix near clipping: its peak stays below -1 dBFS."""
        wait_until("five seconds of sound since the game started",
                   lambda: self.sound.seconds(self.music_from, self.sound.mark()) >= 5.0, 30, 0.1)
        share = self.sound.loud_share(self.music_from)
        print("  music heard in %.0f%% of the play so far" % (100 * share), flush=True)
        if share < 0.8:
            raise StepFailed("the music was heard in only %.0f%% of the play so far" % (100 * share))
        peak = self.sound.peak(self.music_from)
        peak_db = 20 * math.log10(max(peak, 1) / 32767.0)
        print("  peak of the play so far: %d (%.2f dBFS)" % (peak, peak_db), flush=True)
        if peak > MINUS_1_DBFS:
            raise StepFailed("effects over the music peaked at %.2f dBFS, above -1 dBFS" % peak_db)

    def focus_away_and_back(self, then_ready, then_what):
        """Another window takes the focus: the game suspends and saves its record. Focus back: it
        resumes, showing what then_ready(shot) expects."""
        path = self.record_path()
        before = os.stat(path).st_mtime_ns if os.path.exists(path) else None
        elsewhere = OtherWindow(self.x)
        try:
            elsewhere.take_focus()
            wait_until("the record to be saved on losing the focus",
                       lambda: os.path.exists(path) and os.stat(path).st_mtime_ns != before
                       and os.path.getsize(path) > 0, 10, 0.05)
            self.shot("focus-lost", self.game.grab())
        finally:
            elsewhere.close()
        check_record(path)
        self.game.focus()
        self.shot("focus-back", self.game.wait_screen(then_what, then_ready, 10))

    def resume(self):
        """Enter on the highlighted resume button slides the panel away."""
        self.game.tap("Return", "play to resume",
                      lambda: (lambda s: s is not None and is_play(s))(self.game.grab()), 10)

    def pause_and_quit(self):
        """Escape pauses; left moves to the quit button, Enter quits: the game-over panel runs and
        the game returns to the menu."""
        self.game.focus()
        self.shot("paused", self.game.hold_until(
            "Escape", "the pause panel after Escape",
            lambda: (lambda s: s if s is not None and is_paused(s) else None)(self.game.grab()), 10))
        self.shot("quit-highlighted", self.game.tap(
            "Left", "the highlight on the quit button",
            lambda: (lambda s: s if s is not None and quit_is_highlighted(s) else None)(self.game.grab()), 10))
        self.shot("game-over", self.game.tap(
            "Return", "the game-over panel after quitting",
            lambda: (lambda s: s if s is not None and is_game_over(s) else None)(self.game.grab()), 10))

    # ------------------------------------------------------------------ ending

    def quit_with_f3(self):
        self.game.focus()
        self.game.key_down("F3")
        self.game.key_up("F3")
        status = self.game.wait_exit(15)
        if status != 0:
            raise StepFailed("F3 ended the game with status %s, not 0:\n%s" % (status, self.game.output()))

    def close(self):
        self.game.kill()


def check_record(path):
    """The record holds 203 integers and each of its three sections has a valid checksum."""
    values = read_record(path)
    problems = record_problems(values)
    if problems:
        raise StepFailed("the saved record is broken (%s): %s" % (", ".join(problems), values))
    return values


def check_one_game_recorded(path):
    """After one finished game at the first difficulty: its score heads both of that difficulty's
    lists and every other place is empty. Returns the score."""
    values = check_record(path)
    best, last = score_lists(values, 1)
    score = last[0]
    if score <= 0 or best != [score] + [0] * 9 or last != [score] + [0] * 9:
        raise StepFailed("the record's first difficulty lists are not one game's: best %s, last %s"
                         % (best, last))
    for difficulty in (2, 3):
        if score_lists(values, difficulty) != ([0] * 10, [0] * 10):
            raise StepFailed("difficulty %d has scores though it was never played" % difficulty)
    return score


def check_score_entered(before, after):
    """A first game's score shows in the first row of both lists of the menu; nothing else moved."""
    for name, old, new in (("Top", before[0], after[0]), ("Last", before[1], after[1])):
        changed = [i for i in range(len(old)) if old[i] != new[i]]
        if changed != [1]:
            raise StepFailed("after the game the %s list changed in lines %s, not just in its first row"
                             % (name, changed))


LOADED_LINES = ["Settings Loaded", "Badges Loaded", "Highscore 0 Loaded", "Highscore 1 Loaded",
                "Highscore 2 Loaded"]


def first_run(xserver, shots, workdir, game_path, data_path):
    """The program from a fresh folder, played through once. Returns its folder and the menu's
    score lists after the game."""
    folder = os.path.join(workdir, "run")
    os.mkdir(folder)
    os.symlink(data_path, os.path.join(folder, "data"))
    run1 = PlayThrough(xserver, shots, "run1", [game_path], folder, workdir)
    try:
        run1.warning_screen()
        run1.click_to_loading()
        empty_lists = run1.main_menu()
        run1.start_game()
        run1.walk()
        run1.toggle_score_panel()
        run1.check_music()
        # Leaving the window during play saves the record and pauses the game.
        run1.focus_away_and_back(is_paused, "the pause panel after the focus came back")
        run1.resume()
        run1.pause_and_quit()
        lists = run1.main_menu("menu-after-game")
        check_score_entered(empty_lists, lists)
        run1.quit_with_f3()
        output = run1.game.output()
    finally:
        run1.close()
    if "Loaded" in output or "Invalid" in output:
        raise StepFailed("a first run with no record reported sections:\n" + output)
    check_one_game_recorded(os.path.join(folder, ".vesperstate"))
    return folder, lists


def second_run(xserver, shots, workdir, game_path, folder, lists_after_game):
    """The same folder again: the record is read back (five sections loaded) and the menu shows
    the finished game's score as it did right after that game."""
    run2 = PlayThrough(xserver, shots, "run2", [game_path], folder, workdir)
    try:
        run2.warning_screen()
        run2.click_to_loading()
        lists = run2.main_menu()
        run2.quit_with_f3()
        output = run2.game.output()
    finally:
        run2.close()
    loaded = [line.strip() for line in output.splitlines() if "Loaded" in line or "Invalid" in line]
    if loaded != LOADED_LINES:
        raise StepFailed("the second run reported %s instead of the five loaded sections" % loaded)
    if lists != lists_after_game:
        raise StepFailed("the second run's menu does not show the score lists the first run ended with")


# ============================================================================ the installed game


def installed_run(xserver, shots, workdir, cmake, build):
    """Installs into a temporary prefix and starts the launcher from /, with a home of its own:
    the game runs in the player's data folder, where data/ is linked and the record is kept."""
    prefix = os.path.join(workdir, "prefix")
    run([cmake, "--install", build, "--prefix", prefix], os.environ, timeout=300)
    for part in ("bin/tumbletop", "share/applications/tumbletop.desktop",
                 "share/icons/hicolor/128x128/apps/tumbletop.png", "share/tumbletop/data/hopkin.png"):
        if not os.path.exists(os.path.join(prefix, part)):
            raise StepFailed("the install lacks " + part)
    with open(os.path.join(prefix, "share/applications/tumbletop.desktop")) as f:
        if 'Exec="%s/bin/tumbletop"' % prefix not in f.read():
            raise StepFailed("the menu entry does not start the installed launcher")

    check_launcher_folders(os.path.join(prefix, "bin/tumbletop"), os.path.join(prefix, "share/tumbletop/data"),
                           os.path.join(workdir, "launcher"))

    home = os.path.join(workdir, "home")
    os.mkdir(home)
    player = os.path.join(home, ".local/share/tumbletop")
    installed = PlayThrough(xserver, shots, "installed", [os.path.join(prefix, "bin/tumbletop")], player,
                            workdir, {"HOME": home, "XDG_DATA_HOME": ""}, start_in="/")
    try:
        installed.warning_screen()
        if os.path.realpath(os.path.join(player, "data")) != os.path.realpath(
                os.path.join(prefix, "share/tumbletop/data")):
            raise StepFailed("the launcher did not link data/ to the installed data")
        installed.click_to_loading()
        empty_lists = installed.main_menu()
        installed.start_game()
        installed.walk()
        installed.pause_and_quit()
        check_score_entered(empty_lists, installed.main_menu("menu-after-game"))
        installed.quit_with_f3()
    finally:
        installed.close()
    check_one_game_recorded(os.path.join(player, ".vesperstate"))


def check_launcher_folders(launcher, data, root):
    """Where the launcher puts the player's folder, with no display (the game itself then stops
    at once): an absolute XDG_DATA_HOME is used, a relative one is ignored for the default under
    HOME, and a data/ that is not a link is left alone and refused."""
    os.makedirs(os.path.join(root, "blocked/tumbletop/data"))
    cases = [  # XDG_DATA_HOME, the player's folder, whether the launcher may start the game
        (os.path.join(root, "xdg"), os.path.join(root, "xdg/tumbletop"), True),
        ("relative/xdg", os.path.join(root, "home/.local/share/tumbletop"), True),
        (os.path.join(root, "blocked"), os.path.join(root, "blocked/tumbletop"), False),
    ]
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["HOME"] = os.path.join(root, "home")
    for xdg, folder, starts in cases:
        done = subprocess.run([launcher], env=dict(env, XDG_DATA_HOME=xdg), cwd="/", stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, timeout=60, text=True)
        link = os.path.join(folder, "data")
        if starts and (not os.path.islink(link) or os.path.realpath(link) != os.path.realpath(data)):
            raise StepFailed("with XDG_DATA_HOME=%s the launcher did not link %s to the data:\n%s"
                             % (xdg, link, done.stdout))
        if not starts and (done.returncode != 1 or "in the way" not in done.stdout or
                           not os.path.isdir(link) or os.path.islink(link)):
            raise StepFailed("the launcher did not refuse a data folder in its way (status %d):\n%s"
                             % (done.returncode, done.stdout))


# ============================================================================ main


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--cmake", default="cmake")
    args = parser.parse_args()

    shots = os.path.join(args.build, "e2e-shots")
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    workdir = tempfile.mkdtemp(prefix="tumbletop-e2e-")
    xserver = None
    try:
        check_tools()
        xserver = XServer()
        print("X server %s, work folder %s, screenshots in %s" % (xserver.display, workdir, shots), flush=True)
        game = os.path.abspath(args.game)
        folder, lists = first_run(xserver, shots, workdir, game, os.path.abspath(args.data))
        second_run(xserver, shots, workdir, game, folder, lists)
        installed_run(xserver, shots, workdir, args.cmake, args.build)
    except Exception:  # noqa: BLE001 - every failure is reported the same way
        traceback.print_exc()
        keep_logs(workdir, shots)
        status = 1
    else:
        print("end to end: all steps passed")
        status = 0
    finally:
        if xserver is not None:
            xserver.stop()
        shutil.rmtree(workdir, ignore_errors=True)
    return status


def keep_logs(workdir, shots):
    """The game's output and recorded sound of every run go beside the screenshots for a look."""
    for name in sorted(os.listdir(workdir)):
        if name.endswith(("-stdout.txt", "-sound.wav")):
            shutil.copy(os.path.join(workdir, name), shots)
            if name.endswith(".txt"):
                with open(os.path.join(workdir, name), errors="replace") as f:
                    print("---- %s\n%s" % (name, f.read()))
    print("game output and sound kept in " + shots)


if __name__ == "__main__":
    sys.exit(main())
