#!/bin/sh
# The whole test suite as a contributor on a small machine runs it: `./toybelt
# test` from a fresh clone of each COMMIT, on the first CORES cores only, with
# the Debian packages already installed. Commits take turns (A B A B ...), so
# that a machine whose speed drifts within the hour weighs on each alike. One
# line a run: the wall time, the time those cores were busy meanwhile (with
# whatever else ran on them, so run it on a quiet machine; a browser's helper
# processes outlive the ones that started them, which a count by process
# misses), and the tests passed in each of the two sessions (the plain
# build's, the sanitizer's).
#   bench/suite-on-cores.sh [-c CORES] [-r ROUNDS] COMMIT...
# Defaults: 2 cores, 1 round, the checked-out commit. A failing run keeps its
# log and says where it is.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cores=2
rounds=1
while getopts c:r: opt; do
  case $opt in
    c) cores=$OPTARG ;;
    r) rounds=$OPTARG ;;
    *) echo "usage: $0 [-c CORES] [-r ROUNDS] COMMIT..." >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- HEAD
case $cores$rounds in *[!0-9]*) echo "suite-on-cores: -c and -r take numbers" >&2; exit 2 ;; esac
[ "$cores" -ge 1 ] && [ "$cores" -le "$(nproc)" ] || { echo "suite-on-cores: 1 to $(nproc) cores" >&2; exit 2; }
command -v taskset >/dev/null || { echo "suite-on-cores: needs taskset (Debian package util-linux)" >&2; exit 1; }

# The first $cores cores' busy time so far, in clock ticks.
busy() {
  awk -v n="$cores" '$1 ~ /^cpu[0-9]+$/ && substr($1, 4) + 0 < n { t += $2 + $3 + $4 + $7 + $8 + $9 } END { print t }' /proc/stat
}
hz=$(getconf CLK_TCK)

# Each commit named once, as a full id, before any run starts.
ids=
for c in "$@"; do
  id=$(git -C "$root" rev-parse --verify --quiet "$c^{commit}") || { echo "suite-on-cores: no commit $c" >&2; exit 2; }
  ids="$ids $id"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/toybelt-suite-XXXXXX")
trap 'rm -rf "$work"' EXIT
last=$((cores - 1))
echo "./toybelt test on cores 0-$last of $(nproc), $rounds round(s); load average $(cut -d' ' -f1 /proc/loadavg)"
echo
echo "| round | commit | wall | cores busy (core-s) | tests passed (plain + sanitizer) |"
echo "|---|---|---|---|---|"
tree=$work/tree
log=$work/run.log
failed=0
r=1
while [ "$r" -le "$rounds" ]; do
  for id in $ids; do
    rm -rf "$tree"
    git clone -q "$root" "$tree"
    git -C "$tree" checkout -q "$id"
    rc=0
    b0=$(busy)
    s0=$(date +%s.%N)
    (cd "$tree" && TOYBELT_JOBS=$cores TOYBELT_WERROR=ON taskset -c "0-$last" ./toybelt test) >"$log" 2>&1 || rc=$?
    s1=$(date +%s.%N)
    b1=$(busy)
    wall=$(echo "$s0 $s1" | awk '{ printf "%.0f", $2 - $1 }')
    cpu=$(echo "$b0 $b1 $hz" | awk '{ printf "%.0f", ($2 - $1) / $3 }')
    passed=$(sed -n 's/^100% tests passed, 0 tests failed out of \([0-9]*\)$/\1/p' "$log" | paste -sd+ -)
    short=$(echo "$id" | cut -c1-10)
    if [ "$rc" -ne 0 ]; then
      kept=$work.$short.$r.log
      cp "$log" "$kept"
      passed="failed (exit $rc), log $kept"
      failed=1
    fi
    echo "| $r | $short | $wall s | $cpu | ${passed:--} |"
  done
  r=$((r + 1))
done
exit "$failed"
