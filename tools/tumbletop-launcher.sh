#!/bin/sh
# Tumbletop launcher, installed as bin/tumbletop (games/tumbletop under /usr). The game reads
# ./data/ and keeps its record in ./.vesperstate, both in its working directory; so the launcher
# gives each player a folder of their own ($XDG_DATA_HOME/tumbletop, by default
# ~/.local/share/tumbletop), links data/ there to the installed data, and starts the game in
# that folder. It also answers --help and --version
# without starting the game, so that neither needs a display.
# Depends on: a POSIX shell, readlink -f; the install layout and version written in by CMake
# (@...@ values, paths relative to the install prefix, which is found from this script's own place).
set -eu

version=@PROJECT_VERSION@
usage="usage: tumbletop [--help | --version]"

fail() {
    echo "tumbletop: $*" >&2
    exit 1
}

# The folder that holds the player's record: $XDG_DATA_HOME/tumbletop, or under HOME when
# XDG_DATA_HOME is unset or relative (a relative one is invalid and ignored, as the XDG base
# directory rules ask). Prints nothing when neither gives a place.
player_folder() {
    case "${XDG_DATA_HOME:-}" in
        /*) echo "$XDG_DATA_HOME/tumbletop" ;;
        *) [ -z "${HOME:-}" ] || echo "$HOME/.local/share/tumbletop" ;;
    esac
}

show_help() {
    record=$(player_folder)
    cat <<EOF
Tumbletop $version, a small arcade game.

Hopkin walks across a room of nine slot-machine reels. Walking takes him to
the next column; climbing and falling turn the reels instead. Every cell he
steps off is marked and deadly, so never go back. Coins score, spin tokens
shuffle the reels, spikes kill, the exit on the right starts a new room.

$usage

Keys:
  arrows, W A S D          walk, climb, descend; move in menus
  Enter, Space, Z, J       choose, start, confirm
  Escape, Backspace        pause in play; back; leave from the main menu
  N, O                     credits (main menu)
  F11                      fullscreen or window
  F2                       hide or show the score panel
  F3                       quit at once (nothing is saved)
The mouse and gamepads work too.

Your record (settings, badges, scores) is kept in
  ${record:-\$XDG_DATA_HOME/tumbletop (neither XDG_DATA_HOME nor HOME is set)}/.vesperstate
Removing the game leaves it there.
EOF
}

# Options are read before anything else, so that they work without a display or data.
for arg in "$@"; do
    case "$arg" in
        -h | --help)
            show_help
            exit 0
            ;;
        --version)
            echo "tumbletop $version"
            exit 0
            ;;
        --) break ;;
        -?*)
            echo "tumbletop: unknown option '$arg'; $usage" >&2
            exit 2
            ;;
    esac
done

here=$(dirname "$(readlink -f "$0")")
prefix=$(cd "$here/@TT_LAUNCHER_TO_PREFIX@" && pwd)
game="$prefix/@TT_LAUNCHER_GAME@"
data="$prefix/@TT_LAUNCHER_DATA@"
[ -x "$game" ] || fail "the game program is missing: $game"
[ -d "$data" ] || fail "the game data is missing: $data"

home=$(player_folder)
[ -n "$home" ] || fail "neither XDG_DATA_HOME nor HOME is set: no place for the record"
mkdir -p "$home" || fail "cannot create $home"

# data/ is always a link to this install's data: a link left by another install is replaced, but
# anything else in its place belongs to the player and is never removed.
if [ -L "$home/data" ] || [ ! -e "$home/data" ]; then
    ln -sfn "$data" "$home/data" || fail "cannot link $home/data to $data"
else
    fail "$home/data is in the way (not a link to the game data); move it elsewhere"
fi

cd "$home"
exec "$game" "$@"
