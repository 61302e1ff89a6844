#!/usr/bin/env bash
# Fuzzes every file loader for a set time each and prints what it did: executions, coverage,
# corpus size and findings (crash, leak, timeout, out-of-memory or oversized allocation).
# Builds the fuzz targets with clang, ASan and UBSan in build-fuzz/, makes the starting corpora
# from the game's data and records, and keeps the grown corpora between runs.
#   tools/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]      (default 180 s; all five targets)
# Targets: string_load wav ogg png record. Findings land in build-fuzz/fuzz-findings/TARGET/.
# TT_FUZZ_BUILD names another build folder and TT_FUZZ_CMAKE_ARGS adds configure options, e.g.
#   TT_FUZZ_BUILD=build-fuzz-torture TT_FUZZ_CMAKE_ARGS=-DTT_GC_TORTURE=ON tools/fuzz.sh 600
# Depends on: bash, CMake, clang with libFuzzer, the fuzz/ targets and their seed maker.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-180}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(string_load wav ogg png record)

build=$(pwd)/${TT_FUZZ_BUILD:-build-fuzz}
if [ ! -f "$build/CMakeCache.txt" ]; then
  # shellcheck disable=SC2086  # the extra options are meant to split into words
  CC=clang CXX=clang++ cmake -S . -B "$build" -DTT_FUZZ=ON ${TT_FUZZ_CMAKE_ARGS:-} >/dev/null
fi
cmake --build "$build" --target tt_fuzzers -j2 >/dev/null
"$build/fuzz/tt_fuzz_seeds" "$build/fuzz-seeds" "$build/data" >/dev/null

# Largest input tried per target: room for every seed, small enough to keep mutations fast.
declare -A max_len=([string_load]=4096 [wav]=4096 [ogg]=16384 [png]=8192 [record]=4096)
# Which seed folder each target starts from.
declare -A seeds=([string_load]=text [wav]=wav [ogg]=ogg [png]=png [record]=record)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

total=0
printf '%-12s %12s %10s %8s %8s %s\n' target executions exec/s cov corpus findings
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t"
  findings="$build/fuzz-findings/$t"
  mkdir -p "$corpus" "$findings"
  cp -n "$build/fuzz-seeds/${seeds[$t]}"/* "$corpus"/
  log="$build/fuzz-findings/$t.log"
  # One process (the machine is shared); a finding stops the run, so keep going until time is up.
  start=$SECONDS
  execs=0
  : >"$log"
  while [ $((SECONDS - start)) -lt "$seconds" ]; do
    left=$((seconds - (SECONDS - start)))
    "$build/fuzz/${t}_fuzz" "$corpus" -max_total_time="$left" -max_len="${max_len[$t]}" \
      -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=64 -print_final_stats=1 \
      -artifact_prefix="$findings/" >>"$log" 2>&1 || true
    run=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{s+=$2} END {print s+0}')
    execs=$run
    # A run that stopped early on a finding starts again with the next seconds.
    grep -q 'Done [0-9]* runs' "$log" && tail -5 "$log" | grep -q 'Done' && break
  done
  total=$((total + execs))
  elapsed=$((SECONDS - start))
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  count=$(ls "$findings" | wc -l)
  printf '%-12s %12d %10d %8s %8d %s\n' "$t" "$execs" $((execs / (elapsed > 0 ? elapsed : 1))) "${cov:-?}" \
    "$(ls "$corpus" | wc -l)" "$count$([ "$count" -gt 0 ] && echo " in $findings")"
done
echo "total executions: $total"
