#!/bin/sh
# The desktop app at each window size on an X display without a GPU: CPU and
# resident memory with the crank held, and CPU with both bottles in and nothing
# touched, with the app's own painter and with GL forced (a CPU rasteriser
# such as llvmpipe); medians of bench_app_crank's runs, as one table.
#   bench/desktop-table.sh [BENCH_DIR] [seconds] [runs] [SIZES...]
# BENCH_DIR holds the built benchmarks (default build/bench). Without DISPLAY
# it starts Xvfb (Debian package xvfb) on a screen large enough for the
# largest size and stops it at the end.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$root/build/bench}
seconds=${2:-10}
runs=${3:-3}
[ $# -gt 3 ] && shift 3 || set --
sizes=${*:-1024x576 1280x720 1920x1080 3840x2160}
[ -x "$bench/bench_app_crank" ] || { echo "desktop-table: no $bench/bench_app_crank (build the benchmarks)" >&2; exit 1; }

xvfb=
if [ -z "${DISPLAY:-}" ]; then
  display=:$((90 + $$ % 100))
  Xvfb "$display" -screen 0 3840x2160x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  export DISPLAY=$display
  sleep 1
fi
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

# One size with one renderer: "crank-cpu rss untouched-cpu" from the median line.
measure() {
  TOYBELT_BENCH_WINDOW=$1 "$bench/bench_app_crank" "$seconds" --runs "$runs" --renderer "$2" 2>/dev/null |
    sed -n 's/^median: untouched \([0-9.-]*\) .*crank held: cpu \([0-9.-]*\) .*; \([0-9.-]*\) MB resident$/\2 \3 \1/p'
}

load=$(cut -d' ' -f1 /proc/loadavg)
echo "crank held and belt untouched, $seconds s each, median of $runs; load average $load on $(nproc) cores"
echo
echo "| window | software: CPU / RSS | GL forced: CPU / RSS | belt loaded, untouched (software) |"
echo "|---|---|---|---|"
for size in $sizes; do
  set -- $(measure "$size" software) - - -
  soft="$1 % / $2 MB"
  untouched="$3 %"
  set -- $(measure "$size" gpu) - - -
  echo "| $size | $soft | $1 % / $2 MB | $untouched |"
done
