#!/usr/bin/env bash
# Builds the ThreadSanitizer build (build-tsan/) and runs the audio and reliability tests in it:
# the music stream's thread against the game's main thread. Any report from the project's own
# code fails the test it comes from (ThreadSanitizer's exit code); tools/tsan.supp hides only
# reports inside OpenAL Soft and Mesa, which are not built with it. Not part of tools/test.sh:
# the build alone takes far longer than the suite's other builds on a two-core machine.
# Depends on: tools/setup.sh, CMake's ctest, bash.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build-tsan -DTT_TSAN=ON
export TSAN_OPTIONS="suppressions=$PWD/tools/tsan.supp report_signal_unsafe=0 ${TSAN_OPTIONS:-}"
# Left out here (they run in every other build): the two checks that the streamed music equals
# the decoded track sample for sample over its whole length, which need the decoder to keep up
# in real time (the sanitizer makes it some fifty times slower), and the window test, whose
# reports all lie inside the window system's own libraries (GLFW, X11, xcb), which are not
# built with the sanitizer either and may not be hidden here.
export GTEST_FILTER="-Playback.StreamedMusicSoundsLikeTheWholeFilePlayedAtOnce:Playback.LoopingMusicRunsOnIntoItsStartSeamlessly"
ctest --test-dir build-tsan --output-on-failure -j 2 -L '^(audio|reliability)$' -E window_xvfb
