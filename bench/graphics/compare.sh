#!/usr/bin/env bash
# compare.sh: runs our sprite benchmark and the reference GL1 batcher (../shared/perf-reference)
# interleaved under one Xvfb, then prints median figures per configuration and our ratios against
# the targets: within 1.10x of the reference's CPU and wall ms per frame at 32x32 for N = 2000 and
# 8000, within 1.25x of its main-thread ms at 1x1 for N = 8000.
#   bench/graphics/compare.sh [BUILD_DIR]        (default: build)
# Environment: RUNS (5), FRAMES (300), REFBENCH (folder for the reference, default /tmp/refbench,
# kept outside the repository), PERF_REFERENCE (the reference sources, default ../shared/perf-reference).
# Depends on: bash, Xvfb, python3, our build's sprite benchmark, the reference sources.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
RUNS=${RUNS:-5}
FRAMES=${FRAMES:-300}
source bench/reference_bench.sh

[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target graphics_sprite_bench -j2 >/dev/null
OURS=$(cd "$BUILD/bench/graphics" && pwd)/graphics_sprite_bench
REF=$REFBENCH/glfw_bench

RAW=$(mktemp /tmp/sprite-compare.XXXXXX)
export OURS REF RUNS FRAMES RAW
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  echo "# $(date -u +%FT%TZ) load: $(cut -d" " -f1-3 /proc/loadavg)" >> "$RAW"
  for r in $(seq 1 "$RUNS"); do
    for cfg in "32 2000" "32 8000" "1 8000"; do
      set -- $cfg
      # Alternate who goes first, so drift in machine load hits both alike.
      if [ $((r % 2)) = 1 ]; then
        "$REF" -n "$2" -s "$1" -f "$FRAMES" >> "$RAW"; "$OURS" -n "$2" -s "$1" -f "$FRAMES" >> "$RAW"
      else
        "$OURS" -n "$2" -s "$1" -f "$FRAMES" >> "$RAW"; "$REF" -n "$2" -s "$1" -f "$FRAMES" >> "$RAW"
      fi
    done
  done
  echo "# $(date -u +%FT%TZ) load: $(cut -d" " -f1-3 /proc/loadavg)" >> "$RAW"
'

python3 - "$RAW" <<'PY'
import re, statistics as st, sys
from collections import defaultdict
rows = defaultdict(list)
for line in open(sys.argv[1]):
    if line.startswith('#'):
        print(line.rstrip()); continue
    kv = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', line))
    impl = 'ours' if kv['impl'].startswith('tumbletop') else 'ref'
    rows[(impl, int(kv['size']), int(kv['n']))].append(
        [float(kv['cpu_ms']), float(kv['main_ms']), float(kv['wall_ms']), float(kv.get('draws_per_frame', 'nan'))])
med = {k: [st.median(r[i] for r in v) for i in range(4)] + [len(v)] for k, v in rows.items()}
print("| size | N | ref cpu | ref main | ref wall | our cpu | our main | our wall | our draws/frame | runs |")
print("|---|---|---|---|---|---|---|---|---|---|")
for size, n in [(32, 2000), (32, 8000), (1, 8000)]:
    r, o = med.get(('ref', size, n)), med.get(('ours', size, n))
    if r and o:
        print(f"| {size}x{size} | {n} | {r[0]:.3f} | {r[1]:.3f} | {r[2]:.3f} | {o[0]:.3f} | {o[1]:.3f} | {o[2]:.3f} | {o[3]:.2f} | {o[4]} |")
print()
targets = [(32, 2000, 0, 'cpu', 1.10), (32, 2000, 2, 'wall', 1.10), (32, 8000, 0, 'cpu', 1.10),
           (32, 8000, 2, 'wall', 1.10), (1, 8000, 1, 'main-thread', 1.25)]
for size, n, i, name, limit in targets:
    r, o = med.get(('ref', size, n)), med.get(('ours', size, n))
    if not (r and o): continue
    ratio = o[i] / r[i]
    print(f"{size}x{size} N={n} {name}: ours/ref = {ratio:.3f} (target <= {limit:.2f}) {'met' if ratio <= limit else 'MISSED'}")
PY
echo "raw figures: $RAW"
