#!/bin/sh
# Builds the benchmarks, then runs the start-up, memory, tick,
# tap-latency and soak benchmarks and prints their figures.
#   tools/soak/run-benchmarks.sh [BUILD_DIR]
# SDL runs on its dummy video and audio drivers; with DISPLAY set, start-up
# and memory are measured on that X display as well, and the drawing: the
# crank held, each screen left alone, the picker's opening and the lamps, each
# with the GPU renderer and then the software one (several minutes).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-soak}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Quiet unless the build fails.
{ cmake -S "$root" -B "$build" -DTOYBELT_APP=ON -DTOYBELT_BENCH=ON &&
  cmake --build "$build" -j"$(nproc)" --target benchmarks; } >"$tmp/build.log" 2>&1 ||
  { cat "$tmp/build.log" >&2; exit 1; }
bench=$build/bench

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
echo "== start-up"
SDL_VIDEODRIVER=dummy "$bench/bench_app_startup_floor" 10 2>/dev/null
echo "== memory with every asset"
SDL_VIDEODRIVER=dummy "$bench/bench_app_memory" 2>/dev/null
if [ -n "${DISPLAY:-}" ]; then
  echo "== on X display $DISPLAY"
  SDL_VIDEODRIVER=x11 "$bench/bench_app_startup_floor" 5 2>/dev/null
  SDL_VIDEODRIVER=x11 "$bench/bench_app_memory" 2>/dev/null
  echo "== the crank held: CPU, frame times, memory"
  SDL_VIDEODRIVER=x11 "$bench/bench_app_crank" 10 2>/dev/null
  echo "== each screen left alone: CPU and memory"
  SDL_VIDEODRIVER=x11 "$bench/bench_app_idle" 10 2>/dev/null
  echo "== the picker's opening: frame times"
  SDL_VIDEODRIVER=x11 "$bench/bench_app_picker" 2>/dev/null
  echo "== the belt's lamps while a long line plays, on and off"
  SDL_VIDEODRIVER=x11 "$bench/bench_app_lamps" 10 2>/dev/null
fi
echo "== the software painter's share of a turning crank, each window size"
SDL_VIDEODRIVER=dummy "$bench/bench_app_soft_crank" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null
echo "== a frame from stage to pixels, paced as the app draws (the caches as cold as it finds them)"
SDL_VIDEODRIVER=dummy "$bench/bench_app_paced" 2>/dev/null
echo "== worst tick"
"$bench/bench_session_ticks" 30 60
echo "== tap to audio"
"$bench/bench_app_tap_latency" 200 2>/dev/null
echo "== memory over 100,000 random events"
"$bench/bench_soak_script" 7 100000 >"$tmp/soak.scn"
"$bench/bench_soak_memory" "$tmp/soak.scn"
