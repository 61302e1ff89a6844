#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build
# (build/) and an AddressSanitizer + UndefinedBehaviorSanitizer build (build-asan/); then the
# subsystems that hold collected objects once more in a collector torture build
# (build-torture/: sanitizers, every collection step a full one, dead objects poisoned). The
# browser build (build-web/site, from the normal build's data) is made before the normal
# build's tests, whose browser test (label web) plays it in headless Chromium.
# Depends on: tools/setup.sh, tools/web.sh, CMake's ctest, bash.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh build
bash tools/setup.sh build-asan -DTT_SANITIZE=ON
bash tools/setup.sh build-torture -DTT_SANITIZE=ON -DTT_GC_TORTURE=ON
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
echo "=== web build"
TT_WEB_DATA_DIR=build/data bash tools/web.sh || status=1
echo "=== normal build"
ctest --test-dir build --output-on-failure -j 2 || status=1
echo "=== sanitizer build"
ctest --test-dir build-asan --output-on-failure -j 2 || status=1
echo "=== collector torture build"
ctest --test-dir build-torture --output-on-failure -j 2 \
  -L '^(runtime|host|graphics|audio|game|shell|reliability|e2e)$' || status=1
exit $status
