#!/bin/bash
# The desktop app given hostile emblem atlases: for each, the app's peak
# resident memory a few seconds after start (the atlas is read after the first
# frame) and the time from SIGTERM (what closing the window does) to its exit.
#   tools/soak/hostile-atlas.sh [TOYBELT_BINARY] [SOUNDS_DIR]
# Defaults: build/toybelt and build/assets/sounds. Without DISPLAY it starts
# Xvfb (Debian package xvfb); the atlases are made with python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
app=$(readlink -f "${1:-$root/build/toybelt}")
sounds=$(readlink -f "${2:-$root/build/assets/sounds}")
tmp=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$((90 + $$ % 100))
  Xvfb "$DISPLAY" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
fi

# Each atlas in a data folder of its own beside the real sounds.
python3 - "$tmp" <<'EOF'
import os, struct, sys, zlib
out = sys.argv[1]
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
def png(w, h, depth, colour, idat):
    head = struct.pack('>IIBBBBB', w, h, depth, colour, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', head) + chunk(b'IDAT', idat) + chunk(b'IEND', b'')
tiny = zlib.compress(b'\0' * 64, 9)
z = zlib.compressobj(9)
bomb = b''.join(z.compress(b'\0' * (1 << 20)) for _ in range(1024)) + z.flush()  # 1 GB inflated, 1 MB here
atlases = {
    'declared-20000': png(20000, 20000, 8, 6, tiny),
    'declared-60000-1bit': png(60000, 60000, 1, 0, tiny),
    'bomb-1MB': png(20000, 20000, 8, 6, bomb),
    'bomb-1MB-right-size': png(1024, 1024, 8, 6, bomb),
}
for name, data in atlases.items():
    os.makedirs(f'{out}/{name}/emblems')
    with open(f'{out}/{name}/emblems/emblems.png', 'wb') as f:
        f.write(data)
os.makedirs(f'{out}/fifo/emblems')
os.mkfifo(f'{out}/fifo/emblems/emblems.png')
EOF

for dir in "$tmp"/*/; do
  name=$(basename "$dir")
  ln -s "$sounds" "$dir/sounds"
  mkdir -p "$tmp/config-$name"
  XDG_CONFIG_HOME="$tmp/config-$name" TOYBELT_DATA_DIR="$dir" SDL_AUDIODRIVER=dummy \
    "$app" >"$tmp/$name.log" 2>&1 &
  pid=$!
  sleep 6
  peak=$(awk '/VmHWM/ {printf "%d", $2 / 1024}' "/proc/$pid/status" 2>/dev/null || echo "?")
  start=$(date +%s%N)
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    quit="over 5 s (killed)"
  else
    quit="$(( ($(date +%s%N) - start) / 1000000 )) ms"
  fi
  wait "$pid" 2>/dev/null || true
  why=$(grep -o 'not used (.*)' "$tmp/$name.log" | head -1 || true)
  printf '%-22s peak %5s MB, quit %s; %s\n' "$name" "$peak" "$quit" "${why:-atlas taken}"
done
