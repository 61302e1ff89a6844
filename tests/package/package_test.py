#!/usr/bin/env python3
# The Debian package as a player's machine meets it: CPack builds it from this build folder; its
# control fields and file list are checked; it is unpacked into a temporary root, where the menu
# entry and the software-centre entry must pass their validators, the launcher must answer its
# options and refuse bad ones without starting the game, and the unpacked game is played under
# a private X server with a home of its own until its record is saved there. Lintian, when it is
# installed, may report nothing but the missing changelog of an upstream build.
# Depends on: tests/e2e (harness.py and play_through.py: X server, real input, screen checks,
# record checks); cpack, dpkg-deb, dpkg-query, desktop-file-validate, appstreamcli, lintian.
#
#   package_test.py --build BUILD --cpack CPACK --version VERSION --appstream-id ID
#
# Sections: helpers | making the package | control fields | files | validators |
#           launcher options | playing | lintian | main

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import traceback

sys.dont_write_bytecode = True  # nothing compiled is left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import StepFailed, XServer, check_tools  # noqa: E402
from play_through import PlayThrough, check_one_game_recorded  # noqa: E402

LAUNCHER = "usr/games/tumbletop"
DATA = "usr/share/tumbletop/data"
PROGRAM = "usr/libexec/tumbletop/tumbletop"
DESKTOP = "usr/share/applications/tumbletop.desktop"

# ============================================================================ helpers


def command(args, cwd=None, env=None, timeout=300):
    """Runs args to the end; returns (status, stdout, stderr)."""
    done = subprocess.run(args, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, timeout=timeout, text=True)
    return done.returncode, done.stdout, done.stderr


def must(args, **kwargs):
    status, out, err = command(args, **kwargs)
    if status != 0:
        raise StepFailed("%s failed (%d):\n%s%s" % (" ".join(args), status, out, err))
    return out


# ============================================================================ making the package


def make_package(cpack, build, out):
    """CPack's DEB generator on this build's install rules; the package lands in out."""
    must([cpack, "--config", os.path.join(build, "CPackConfig.cmake"), "-G", "DEB", "-B", out], cwd=out,
         timeout=500)
    debs = [name for name in os.listdir(out) if name.endswith(".deb")]
    if len(debs) != 1:
        raise StepFailed("CPack made %s instead of one package" % debs)
    return os.path.join(out, debs[0])


# ============================================================================ control fields


def control_fields(deb):
    fields, key = {}, None
    for line in must(["dpkg-deb", "-f", deb]).splitlines():
        if line.startswith(" ") and key:
            fields[key] += "\n" + line
        elif ":" in line:
            key, value = line.split(":", 1)
            fields[key] = value.strip()
    return fields


def dependency_names(depends):
    """Package names of a Depends field, alternatives included, versions left out."""
    names = []
    for clause in depends.split(","):
        for alternative in clause.split("|"):
            names.append(alternative.split("(")[0].strip())
    return names


def check_control(deb, version, build):
    fields = control_fields(deb)
    arch = must(["dpkg", "--print-architecture"]).strip()
    expected = {"Package": "tumbletop", "Version": version, "Architecture": arch, "Section": "games"}
    wrong = {k: fields.get(k) for k, v in expected.items() if fields.get(k) != v}
    if wrong:
        raise StepFailed("control fields %s, expected %s" % (wrong, expected))
    if os.path.basename(deb) != "tumbletop_%s_%s.deb" % (version, arch):
        raise StepFailed("the package file is named %s" % os.path.basename(deb))
    if not re.match(r"^[^<>]+ <[^@<>\s]+@[^@<>\s]+>$", fields.get("Maintainer", "")):
        raise StepFailed("no maintainer with an address: %r" % fields.get("Maintainer"))
    description = fields.get("Description", "").split("\n")
    if not description[0] or len(description) < 4:
        raise StepFailed("the description lacks a summary or a long part: %r" % description)

    # Worked out from the program's libraries: each one a package installed on this machine,
    # so nothing can name a library of the build tree.
    depends = fields.get("Depends", "")
    names = dependency_names(depends)
    for needed in ("libglfw3", "libopenal1"):
        if needed not in names:
            raise StepFailed("Depends lacks %s: %s" % (needed, depends))
    if not {"libopengl0", "libgl1"} & set(names):
        raise StepFailed("Depends names no GL library: %s" % depends)
    if build in depends:
        raise StepFailed("Depends names the build tree: %s" % depends)
    for name in names:
        status, _, _ = command(["dpkg-query", "-W", name])
        if status != 0 or not re.match(r"^[a-z0-9][a-z0-9+.-]+$", name):
            raise StepFailed("Depends names %r, which is no installed Debian package" % name)
    return fields


# ============================================================================ files


def check_files(deb, build):
    """Every file owned by root, in its standard place, and nothing from the build tree."""
    listing = must(["dpkg-deb", "-c", deb]).splitlines()
    paths = set()
    for line in listing:
        parts = line.split(None, 5)
        if parts[1] != "root/root":
            raise StepFailed("not owned by root: " + line)
        paths.add(parts[5].lstrip("."))
    for wanted in ("/" + LAUNCHER, "/" + PROGRAM, "/" + DATA + "/hopkin.png", "/" + DESKTOP,
                   "/usr/share/icons/hicolor/128x128/apps/tumbletop.png", "/usr/share/man/man6/tumbletop.6.gz",
                   "/usr/share/doc/tumbletop/copyright", "/usr/share/tumbletop/screenshots/play.png"):
        if wanted not in paths:
            raise StepFailed("the package lacks " + wanted)
    stray = [p for p in paths if (p != "/" and not p.startswith("/usr/")) or build in p or "CPack" in p]
    if stray:
        raise StepFailed("files outside /usr or from the build: %s" % stray)


# ============================================================================ validators


def check_desktop_entry(root):
    path = os.path.join(root, DESKTOP)
    status, out, err = command(["desktop-file-validate", path])
    if status != 0 or out.strip() or err.strip():
        raise StepFailed("desktop-file-validate (%d):\n%s%s" % (status, out, err))
    with open(path) as f:
        entry = f.read()
    if 'Exec="/%s"' % LAUNCHER not in entry:
        raise StepFailed("the menu entry does not start /%s:\n%s" % (LAUNCHER, entry))


def check_metainfo(root, appstream_id, version):
    path = os.path.join(root, "usr/share/metainfo/%s.metainfo.xml" % appstream_id)
    status, out, err = command(["appstreamcli", "validate", "--no-net", path])
    print("  appstreamcli: " + (out + err).strip().replace("\n", "\n  "), flush=True)
    if status != 0:
        raise StepFailed("appstreamcli validate failed (%d)" % status)
    with open(path) as f:
        text = f.read()
    for part in ('<release version="%s"' % version, "<binary>tumbletop</binary>",
                 '<launchable type="desktop-id">tumbletop.desktop</launchable>', "screenshots/play.png</image>"):
        if part not in text:
            raise StepFailed("the software-centre entry lacks " + part)
    with open(os.path.join(root, "usr/share/tumbletop/screenshots/play.png"), "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[16:24] != (640).to_bytes(4, "big") + (480).to_bytes(4, "big"):
        raise StepFailed("the shipped screenshot is not the game's 640 x 480 PNG")


# ============================================================================ launcher options


def check_options(root, workdir, version):
    """Options are answered or refused with no display at hand; none starts the game, which would
    make the player's folder in HOME."""
    home = os.path.join(workdir, "options-home")
    os.mkdir(home)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XDG_DATA_HOME")}
    env["HOME"] = home
    record = os.path.join(home, ".local/share/tumbletop/.vesperstate")
    launcher = os.path.join(root, LAUNCHER)
    usage = "usage: tumbletop [--help | --version]"
    help_parts = ["Tumbletop %s" % version, usage, "F3", "\n  %s\n" % record]
    cases = [  # arguments, status, standard output (exact, or the parts it holds), standard error
        (["--help"], 0, help_parts, ""),
        (["-h", "--bogus"], 0, help_parts[:1], ""),
        (["--version"], 0, "tumbletop %s\n" % version, ""),
        (["--bogus"], 2, "", "tumbletop: unknown option '--bogus'; %s\n" % usage),
        (["-f", "--help"], 2, "", "tumbletop: unknown option '-f'; %s\n" % usage),
    ]
    for args, want_status, want_out, want_err in cases:
        status, out, err = command([launcher] + args, cwd="/", env=env, timeout=30)
        out_ok = out == want_out if isinstance(want_out, str) else all(part in out for part in want_out)
        if status != want_status or err != want_err or not out_ok:
            raise StepFailed("tumbletop %s gave status %d, output %r, errors %r" % (" ".join(args), status, out, err))
    if os.listdir(home):
        raise StepFailed("an option started the game: %s appeared" % os.listdir(home))

    # A part of the unpacked game gone: one line naming where the launcher looked, status 1.
    for part in (DATA, PROGRAM):
        where = os.path.join(root, part)
        os.rename(where, where + ".away")
        try:
            status, out, err = command([launcher], cwd="/", env=env, timeout=30)
        finally:
            os.rename(where + ".away", where)
        if status != 1 or out or err.count("\n") != 1 or os.path.realpath(where) not in err:
            raise StepFailed("without %s the launcher gave status %d, errors %r" % (part, status, err))


# ============================================================================ playing


def play_unpacked(root, workdir, shots):
    """The unpacked launcher, started from / with a fresh home: to the menu, one game, back to the
    menu, F3; the record is then in that home, and data/ there links to the unpacked data."""
    home = os.path.join(workdir, "home")
    os.mkdir(home)
    player = os.path.join(home, ".local/share/tumbletop")
    xserver = XServer()
    try:
        run = PlayThrough(xserver, shots, "package", [os.path.join(root, LAUNCHER)], player, workdir,
                          {"HOME": home, "XDG_DATA_HOME": ""}, start_in="/")
        try:
            run.warning_screen()
            run.click_to_loading()
            empty = run.main_menu()
            run.start_game()
            run.walk()
            run.pause_and_quit()
            if run.main_menu("menu-after-game") == empty:
                raise StepFailed("the finished game did not enter the menu's lists")
            run.quit_with_f3()
        finally:
            run.close()
    finally:
        xserver.stop()
    if os.path.realpath(os.path.join(player, "data")) != os.path.realpath(os.path.join(root, DATA)):
        raise StepFailed("the player's data/ does not link to the unpacked data")
    score = check_one_game_recorded(os.path.join(player, ".vesperstate"))
    print("  record with one game of %d points in %s" % (score, player), flush=True)


# ============================================================================ lintian

# What an upstream build cannot have: Debian's own changelog of the package.
LINTIAN_ACCEPTED = {"no-changelog", "debian-changelog-file-missing"}


def check_lintian(deb):
    if shutil.which("lintian") is None:
        print("  lintian is not installed: skipped", flush=True)
        return
    _, out, _ = command(["lintian", "--display-info", deb], timeout=300)
    print("  lintian:\n    " + out.strip().replace("\n", "\n    "), flush=True)
    tags = [line.split()[2] for line in out.splitlines() if re.match(r"^[EW]: ", line)]
    unwanted = [tag for tag in tags if tag not in LINTIAN_ACCEPTED]
    if unwanted:
        raise StepFailed("lintian errors or warnings: %s" % unwanted)


# ============================================================================ main


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--cpack", default="cpack")
    parser.add_argument("--version", required=True)
    parser.add_argument("--appstream-id", required=True)
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    shots = os.path.join(build, "package-shots")
    shutil.rmtree(shots, ignore_errors=True)
    os.makedirs(shots)
    workdir = tempfile.mkdtemp(prefix="tumbletop-package-")
    try:
        check_tools()
        out = os.path.join(workdir, "out")
        os.mkdir(out)
        deb = make_package(args.cpack, build, out)
        print(must(["dpkg-deb", "-I", deb]), flush=True)
        check_control(deb, args.version, build)
        check_files(deb, build)
        root = os.path.join(workdir, "root")
        must(["dpkg-deb", "-x", deb, root])
        check_desktop_entry(root)
        check_metainfo(root, args.appstream_id, args.version)
        check_options(root, workdir, args.version)
        play_unpacked(root, workdir, shots)
        check_lintian(deb)
    except Exception:  # noqa: BLE001 - every failure is reported the same way
        traceback.print_exc()
        status = 1
    else:
        print("package: all steps passed")
        status = 0
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
