#!/bin/sh
# The desktop app at each window size on an X display without a GPU: CPU and
# resident memory with the crank held, and CPU with both bottles in and nothing
# touched, with the app's own painter and with GL forced (a CPU rasteriser
# such as llvmpipe); medians of bench_app_crank's runs, as one table.
#   bench/desktop-table.sh [--before OLD_BENCH_DIR] [BENCH_DIR] [seconds] [runs] [SIZES...]
# BENCH_DIR holds the built benchmarks (default build/bench). With --before,
# each cell is measured with OLD_BENCH_DIR's bench_app_crank and straight
# after with BENCH_DIR's, and shows "old -> new": this machine's speed drifts
# from one quarter of an hour to the next by more than most changes gain, so
# two tables made one after the other compare badly. A tree whose
# bench_app_crank has no untouched belt or --runs yet takes this tree's
# bench_app_crank.cpp, AppBench.h, HeldCrank.h and SoakSupport.h into its
# bench/ and builds it there.
# Without DISPLAY it starts Xvfb (Debian package xvfb) on a screen large
# enough for the largest size and stops it at the end.
set -eu
before=
if [ "${1:-}" = --before ]; then
  before=${2:?desktop-table: --before needs a folder of built benchmarks}
  shift 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
bench=${1:-$root/build/bench}
seconds=${2:-10}
runs=${3:-3}
[ $# -gt 3 ] && shift 3 || set --
sizes=${*:-1024x576 1280x720 1920x1080 3840x2160}
for dir in ${before:+"$before"} "$bench"; do
  [ -x "$dir/bench_app_crank" ] || { echo "desktop-table: no $dir/bench_app_crank (build the benchmarks)" >&2; exit 1; }
done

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

# One build at one size with one renderer: "crank-cpu rss untouched-cpu" from the median line.
measure() {  # measure BENCH_DIR SIZE RENDERER
  TOYBELT_BENCH_WINDOW=$2 "$1/bench_app_crank" "$seconds" --runs "$runs" --renderer "$3" 2>/dev/null |
    sed -n 's/^median: untouched \([0-9.-]*\) .*crank held: cpu \([0-9.-]*\) .*; \([0-9.-]*\) MB resident$/\2 \3 \1/p'
}

pad() { echo "${1:--} ${2:--} ${3:--}"; }  # three figures, "-" for each missing

# One size with one renderer: "crank rss untouched", each figure "old->new" with --before.
cells() {  # cells SIZE RENDERER
  if [ -z "$before" ]; then
    pad $(measure "$bench" "$1" "$2")
    return
  fi
  old=$(pad $(measure "$before" "$1" "$2"))
  new=$(pad $(measure "$bench" "$1" "$2"))
  set -- $old $new
  echo "$1->$4 $2->$5 $3->$6"
}

load=$(cut -d' ' -f1 /proc/loadavg)
echo "crank held and belt untouched, $seconds s each, median of $runs; load average $load on $(nproc) cores"
[ -z "$before" ] || echo "each figure: $before -> $bench, measured one straight after the other"
echo
echo "| window | software: CPU / RSS | GL forced: CPU / RSS | belt loaded, untouched (software) |"
echo "|---|---|---|---|"
for size in $sizes; do
  set -- $(cells "$size" software)
  soft="$1 % / $2 MB"
  untouched="$3 %"
  set -- $(cells "$size" gpu)
  echo "| $size | $soft | $1 % / $2 MB | $untouched |" | sed 's/->/ -> /g'
done
