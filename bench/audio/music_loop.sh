#!/usr/bin/env bash
# music_loop.sh: the game's tune streamed past its loop point into a wave capture and compared
# with the tune decoded whole; prints the figures (about a minute and a half: the tune plays in
# real time).
#   bench/audio/music_loop.sh [BUILD_DIR]        (default: build)
# Depends on: bash, CMake, our build's tt_music_loop_capture and tt_data.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target tt_music_loop_capture tt_data -j2 >/dev/null
"$BUILD/bench/audio/tt_music_loop_capture"
