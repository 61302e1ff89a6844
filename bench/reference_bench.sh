# reference_bench.sh: sourced by the benchmark scripts that run beside the reference GL1 batcher
# (../shared/perf-reference). Sets REFBENCH (folder the reference is built into, default
# /tmp/refbench, kept outside the repository) and PERF_REFERENCE (the reference sources), and
# builds the reference's GLFW batcher there once: with its own build script when it can (that
# script also wants SDL2 for a second program we do not use), else with the same flags directly.
# Depends on: bash, g++ and pkg-config (glfw3, gl); run from the repository's top folder.
REFBENCH=${REFBENCH:-/tmp/refbench}
PERF_REFERENCE=${PERF_REFERENCE:-$(cd .. && pwd)/shared/perf-reference}
[ -d "$PERF_REFERENCE" ] || PERF_REFERENCE=/work/shared/perf-reference
mkdir -p "$REFBENCH"
if [ ! -x "$REFBENCH/glfw_bench" ]; then
  if ! sh "$PERF_REFERENCE/build.sh" "$REFBENCH" 2>/dev/null; then
    g++ -O2 -std=c++17 -Wall -Wextra "$PERF_REFERENCE/glfw_bench.cpp" -o "$REFBENCH/glfw_bench" \
        $(pkg-config --cflags --libs glfw3 gl)
  fi
fi
