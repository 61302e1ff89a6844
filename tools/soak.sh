#!/usr/bin/env bash
# The long soak: the real game on the windowless host, played with random input (menus,
# options, credits, pauses, focus changes, window switches, game overs) for two hours of play
# at 60 updates a second, as fast as it runs, under AddressSanitizer and UndefinedBehavior-
# Sanitizer. Prints the collector's live bytes and the resident memory every tenth of the run
# and the figures at the end: updates, games, game overs, records saved and verified.
#   tools/soak.sh [--plain] [UPDATES (432000)] [SEED (1)]
# --plain uses the normal build (build/) instead of the sanitizer build (build-asan/).
# Depends on: bash, CMake, the tt_soak program (tests/reliability/soak.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-asan
config=(-DTT_SANITIZE=ON)
if [ "${1:-}" = "--plain" ]; then
  build=build
  config=()
  shift
fi
updates=${1:-432000}
seed=${2:-1}

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" "${config[@]}" >/dev/null
cmake --build "$build" --target tt_soak -j2 >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
start=$SECONDS
status=0
"$build/tests/reliability/tt_soak" "$updates" "$seed" || status=$?
echo "wall time: $((SECONDS - start)) s in $build, exit status $status"
exit $status
