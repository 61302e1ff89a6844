#!/usr/bin/env bash
# frame_cost.sh: what a frame of the game costs, beside the reference batcher
# (../shared/perf-reference) in one run under one Xvfb. Prints medians over several rounds and
# each figure against its target:
#   - draw calls per frame: play <= 16, menu <= 24, warning screen <= 8;
#   - main-thread CPU per play frame <= 1.3 x the reference's: frames back to back as the
#     reference runs them (the same paced at 60 a second is printed beside it), the reference
#     drawing as many quads as a steady play frame with the same total pixel area (square
#     sprites of the side that gives that area), the two run interleaved, who goes first
#     alternating;
#   - collector bytes per steady frame: 0;
#   - resident memory, peak through a whole played game <= the reference window's peak + 24 MiB;
#   - the longest loader stage's main-thread time <= one frame (16.7 ms), and the same for the
#     update that starts a game (it builds the room and starts the music).
#   bench/game/frame_cost.sh [BUILD_DIR]        (default: build)
# Environment: RUNS (5), FRAMES (300, the reference's measured frames), REFBENCH (folder the
# reference is built into, default /tmp/refbench, kept outside the repository), PERF_REFERENCE
# (the reference sources, default ../shared/perf-reference), BEFORE (optional: the frame-cost
# program of an earlier build, copied aside; its play figures are measured in the same rounds,
# between the other two, and printed beside ours, so a change is judged before/after in one run).
# Depends on: bash, Xvfb (xvfb-run), python3, g++ and pkg-config (glfw3, gl) for the reference,
# our build's tt_game_frame_cost_bench and tt_data (the generated data).
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
RUNS=${RUNS:-5}
FRAMES=${FRAMES:-300}
source bench/reference_bench.sh

[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target tt_game_frame_cost_bench tt_data -j2 >/dev/null
OURS=$(cd "$BUILD/bench/game" && pwd)/tt_game_frame_cost_bench
REF=$REFBENCH/glfw_bench

RAW=$(mktemp /tmp/frame-cost.XXXXXX)
BEFORE=${BEFORE:-}
[ -z "$BEFORE" ] || [ -x "$BEFORE" ] || { echo "BEFORE=$BEFORE is not a program" >&2; exit 1; }
export OURS REF RUNS FRAMES RAW BEFORE
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  # Peak resident memory of one program, measured the same way for both (the waited child'"'"'s
  # maximum resident set).
  peak() {
    python3 -c "import resource, subprocess, sys
subprocess.run(sys.argv[1:], check=True)
print(\"impl=%s maxrss_mib=%.1f\" % (sys.argv[1].rsplit(\"/\", 1)[-1], resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024))" "$@"
  }
  echo "# $(date -u +%FT%TZ) load: $(cut -d" " -f1-3 /proc/loadavg)" >> "$RAW"
  SHAPE=$("$OURS" --shape)
  echo "shape $SHAPE" >> "$RAW"
  QUADS=$(echo "$SHAPE" | sed -n "s/.*quads=\([0-9]*\).*/\1/p")
  SIDE=$(echo "$SHAPE" | sed -n "s/.*side=\([0-9]*\).*/\1/p")
  # The earlier build, when given: only its play lines, marked as its own.
  before() {
    [ -n "$BEFORE" ] || return 0
    "$BEFORE" | grep "screen=play" | sed "s/screen=play/screen=before-play/" >> "$RAW"
  }
  for r in $(seq 1 "$RUNS"); do
    echo "round $r" >> "$RAW"
    if [ $((r % 2)) = 1 ]; then
      peak "$REF" -n "$QUADS" -s "$SIDE" -f "$FRAMES" >> "$RAW"; before; peak "$OURS" >> "$RAW"
    else
      peak "$OURS" >> "$RAW"; before; peak "$REF" -n "$QUADS" -s "$SIDE" -f "$FRAMES" >> "$RAW"
    fi
  done
  echo "# $(date -u +%FT%TZ) load: $(cut -d" " -f1-3 /proc/loadavg)" >> "$RAW"
'

python3 - "$RAW" <<'PY'
import re, statistics as st, sys
from collections import defaultdict

rows = defaultdict(lambda: defaultdict(list))  # part -> field -> values
rounds = defaultdict(dict)  # round -> part -> main-thread ms, for ratios within one round
rnd = 0
for line in open(sys.argv[1]):
    if line.startswith('round '):
        rnd = int(line.split()[1]); continue
    if line.startswith('#'):
        print(line.rstrip()); continue
    if line.startswith('shape '):
        print('play frame:', line[6:].strip()); continue
    kv = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', line))
    impl = kv.pop('impl', '?')
    if 'maxrss_mib' in kv:
        part = 'ref rss' if impl.startswith('glfw_bench') else 'our rss'
    elif impl.startswith('glfw'):
        part = 'ref'
    elif 'screen' in kv:
        part = kv.pop('screen')
    elif 'longest_stage_ms' in kv:
        part = 'loader'
    elif 'longest_update_ms' in kv:
        part = 'start'
    else:
        part = 'memory'
    for k, v in kv.items():
        try: rows[part][k].append(float(v))
        except ValueError: pass
    for k in ('main_ms', 'render_main_ms'):
        if k in kv and part in ('play', 'before-play', 'ref'): rounds[rnd][(part, k)] = float(kv[k])

def med(part, field):
    v = rows.get(part, {}).get(field)
    return st.median(v) if v else float('nan')

runs = len(rows.get('play', {}).get('main_ms', []))
print(f"medians of {runs} rounds")
print()
print("| screen | draw calls/frame | main-thread ms (update+render+swap) | render+swap ms | process CPU ms | wall ms | collector bytes/frame |")
print("|---|---|---|---|---|---|---|")
screens = ['warning', 'menu', 'play', 'play-paced']
if 'before-play' in rows: screens += ['before-play', 'before-play-paced']
for s in screens:
    print(f"| {s} | {med(s,'draws_per_frame'):.1f} | {med(s,'main_ms'):.3f} | {med(s,'render_main_ms'):.3f} | "
          f"{med(s,'cpu_ms'):.3f} | {med(s,'wall_ms'):.3f} | {med(s,'gc_bytes_per_frame'):.1f} |")
print(f"| reference (n={med('ref','n'):.0f}, {med('ref','size'):.0f}x{med('ref','size'):.0f}) | | "
      f"{med('ref','main_ms'):.3f} | | {med('ref','cpu_ms'):.3f} | {med('ref','wall_ms'):.3f} | |")
print()
print(f"loader: longest stage {med('loader','longest_stage_ms'):.2f} ms main-thread CPU "
      f"(stage {med('loader','longest_stage'):.0f}), all {med('loader','updates'):.0f} updates {med('loader','total_ms'):.1f} ms; "
      f"starting a game (room and music): longest update {med('start','longest_update_ms'):.2f} ms")
print(f"resident MiB: warning {med('memory','warning_mib'):.1f}, menu {med('memory','menu_mib'):.1f}, "
      f"play {med('memory','play_mib'):.1f}, after the game {med('memory','after_game_mib'):.1f}, "
      f"peak {med('our rss','maxrss_mib'):.1f} (the game played scored {med('memory','score'):.0f}); "
      f"reference window peak {med('ref rss','maxrss_mib'):.1f}")
print()

def verdict(ok): return 'met' if ok else 'MISSED'
checks = [
    ('draw calls per play frame', med('play','draws_per_frame'), '<= 16', med('play','draws_per_frame') <= 16),
    ('draw calls per menu frame', med('menu','draws_per_frame'), '<= 24', med('menu','draws_per_frame') <= 24),
    ('draw calls per warning frame', med('warning','draws_per_frame'), '<= 8', med('warning','draws_per_frame') <= 8),
]
# Ratios taken within each round (the two programs ran back to back) and their median, which
# drifting machine load disturbs less than a ratio of medians.
def round_ratio(ours, who='play'):
    r = [v[(who, ours)] / v[('ref', 'main_ms')] for v in rounds.values()
         if (who, ours) in v and ('ref', 'main_ms') in v]
    if r: print(f"per-round ratios {'ours' if who == 'play' else who}/ref, {ours}: " + ", ".join(f"{x:.2f}" for x in r))
    return st.median(r) if r else float('nan')
if 'before-play' in rows:
    print(f"before (earlier build, same rounds): play main-thread CPU / ref {round_ratio('main_ms', 'before-play'):.3f}, "
          f"draw calls {med('before-play','draws_per_frame'):.1f}, paced / ref "
          f"{med('before-play-paced','main_ms') / med('ref','main_ms'):.2f}")
ratio = round_ratio('main_ms')
checks.append(('play main-thread CPU ours/ref (median of per-round ratios)', ratio, '<= 1.30', ratio <= 1.3))
ratio_r = round_ratio('render_main_ms')
checks.append(('  (render+swap alone ours/ref)', ratio_r, '<= 1.30', ratio_r <= 1.3))
paced = med('play-paced','main_ms') / med('ref','main_ms')
print(f"for comparison, play frames paced at 60 a second as in the game, ours/ref: {paced:.2f} (no target: the reference runs back to back)")
gc = max(med(s,'gc_bytes_per_frame') for s in ['warning', 'menu', 'play'])
checks.append(('collector bytes per steady frame (most)', gc, '= 0', gc == 0))
extra = med('our rss','maxrss_mib') - med('ref rss','maxrss_mib')
checks.append(('peak resident MiB over the reference', extra, '<= 24', extra <= 24))
longest = med('loader','longest_stage_ms')
checks.append(('longest loader stage ms', longest, '<= 16.7', longest <= 16.7))
start = med('start','longest_update_ms')
checks.append(('longest update starting a game (music) ms', start, '<= 16.7', start <= 16.7))
for name, value, target, ok in checks:
    print(f"{name}: {value:.3f} (target {target}) {verdict(ok)}")
PY
echo "raw figures: $RAW"
