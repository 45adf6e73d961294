#!/bin/sh
# Times the sound pack's generation on two cores: the whole pack cold (aim
# under 60 s) and again with every row cached.
#   bench/assetgen-time.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake --build "$build" --target toybelt_assetgen >/dev/null
gen=$(find "$build" -name toybelt_assetgen -type f -perm -u+x | head -n 1)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {
  start=$(date +%s.%N)
  taskset -c 0,1 "$gen" generate --table "$root/assets/sounds.tsv" --out "$out" --quiet >/dev/null
  end=$(date +%s.%N)
  echo "$1: $(echo "$end - $start" | bc) s"
}
run "cold, 2 cores"
run "cached, 2 cores"
