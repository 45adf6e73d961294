#!/bin/sh
# Replays the long random session under valgrind's leak check; exits 3 on any
# memory error or leak.  tools/soak/valgrind.sh [BUILD_DIR]
# Installs valgrind when it is missing (apt-get, as root or through sudo).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build-soak}
if ! command -v valgrind >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "valgrind.sh: installing valgrind"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq valgrind
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Quiet unless the build fails.
{ cmake -S "$root" -B "$build" &&
  cmake --build "$build" -j"$(nproc)" --target toybelt-replay; } >"$log" 2>&1 ||
  { cat "$log" >&2; exit 1; }
valgrind --leak-check=full --error-exitcode=3 "$build/toybelt-replay" --sound-ms 100 "$here/long.scn" >/dev/null
