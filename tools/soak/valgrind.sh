#!/bin/sh
# Replays the long random session under valgrind's leak check; exits 3 on any
# memory error or leak.  tools/soak/valgrind.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build-soak}
cmake --build "$build" -j"$(nproc)" --target toybelt-replay >/dev/null
valgrind --leak-check=full --error-exitcode=3 "$build/toybelt-replay" --sound-ms 100 "$here/long.scn" >/dev/null
