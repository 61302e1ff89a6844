#!/bin/sh
# Tumbletop launcher, installed as bin/tumbletop. The game reads ./data/ and keeps its record in
# ./.vesperstate, both in its working directory; so the launcher gives each player a folder of
# their own ($XDG_DATA_HOME/tumbletop, by default ~/.local/share/tumbletop), links data/ there to
# the installed data, and starts the game in that folder.
# Depends on: a POSIX shell, readlink -f; the install layout written in by CMake (@...@ values,
# paths relative to the install prefix, which is found from this script's own place).
set -eu

fail() {
    echo "tumbletop: $*" >&2
    exit 1
}

here=$(dirname "$(readlink -f "$0")")
prefix=$(cd "$here/@TT_LAUNCHER_TO_PREFIX@" && pwd)
game="$prefix/@TT_LAUNCHER_GAME@"
data="$prefix/@TT_LAUNCHER_DATA@"
[ -x "$game" ] || fail "the game program is missing: $game"
[ -d "$data" ] || fail "the game data is missing: $data"

# A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules ask.
case "${XDG_DATA_HOME:-}" in
    /*) base=$XDG_DATA_HOME ;;
    *)
        [ -n "${HOME:-}" ] || fail "neither XDG_DATA_HOME nor HOME is set: no place for the record"
        base=$HOME/.local/share
        ;;
esac
home="$base/tumbletop"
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
