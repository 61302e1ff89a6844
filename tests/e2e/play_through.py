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
import os
import shutil
import sys
import tempfile
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (Capture, Game, OtherWindow, StepFailed, XServer, check_tools,  # noqa: E402
                     read_record, record_problems, run, wait_until)

# ============================================================================ screens
# What each screen looks like at the window's 640 x 480, in colours that do not depend on chance.

BLACK, YELLOW = (0, 0, 0), (255, 255, 0)
LOADING_BACK = (40, 40, 80)
LOADING_DISC = (212, 212, 16)  # the disc's yellow at alpha 0.8 over the loading background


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

    def record_path(self):
        return os.path.join(self.cwd, ".vesperstate")

    def focus_away_and_back(self, then_check):
        """Another window takes the focus: the game suspends and saves its record. Focus back:
        it resumes, which then_check() must see."""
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
        self.game.focus()
        check_record(path)
        then_check()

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


def first_run(xserver, shots, workdir, game_path, data_path):
    """The program from a fresh folder: warning screen, focus away and back (record saved), a
    click to the loading screen with its sting, F3."""
    folder = os.path.join(workdir, "run")
    os.mkdir(folder)
    os.symlink(data_path, os.path.join(folder, "data"))
    run1 = PlayThrough(xserver, shots, "run1", [game_path], folder, workdir)
    try:
        run1.warning_screen()
        run1.focus_away_and_back(lambda: None)
        run1.click_to_loading()
        run1.quit_with_f3()
    finally:
        run1.close()
    return folder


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
        installed.focus_away_and_back(lambda: None)
        installed.quit_with_f3()
    finally:
        installed.close()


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
        first_run(xserver, shots, workdir, os.path.abspath(args.game), os.path.abspath(args.data))
        installed_run(xserver, shots, workdir, args.cmake, args.build)
    except Exception:  # noqa: BLE001 - every failure is reported the same way
        traceback.print_exc()
        print("the work folder is kept for a look: " + workdir)
        return 1
    finally:
        if xserver is not None:
            xserver.stop()
    shutil.rmtree(workdir, ignore_errors=True)
    print("end to end: all steps passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
