#!/usr/bin/env bash
# Start-up and memory of the game in a window: the time from the start of main() to the first
# presented frame (the game's own Info line "First frame presented N ms after start"), and the
# peak (VmHWM) and present (VmRSS) resident memory read from /proc while the studio shows, 7 s
# in. Each run is a new process on a fresh save (the file cache stays warm), seed 1, no sound
# device. Builds given together are run in turn, run by run, so they share the machine's load.
#
#   bash bench/startup.sh [--screenshots] [RUNS] [BUILD_DIR ...]   (default 7 runs of build/)
#
# --screenshots also saves the window's picture at frames 120 and 360.
# A display is needed: $DISPLAY when set, else an Xvfb started here for the measurement only
# (Debian package xvfb; the game and CI never need it). SDL picks the renderer (under Xvfb:
# OpenGL on Mesa's llvmpipe); SDL_RENDER_DRIVER=software measures SDL's software renderer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
shots=0
if [ "${1:-}" = "--screenshots" ]; then
  shots=1
  shift
fi
runs="${1:-7}"
shift || true
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=("$root/build")

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  command -v Xvfb >/dev/null 2>&1 ||
    { echo "startup.sh: no display and no Xvfb (apt-get install xvfb)" >&2; exit 1; }
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  export DISPLAY="$display"
fi
export SDL_AUDIODRIVER=dummy

# One run: prints "FIRST_MS HWM_KB RSS_KB".
measure() {
  local binary="$1/tolvaris" save="$work/save" args=(--frames 480 --seed 1)
  rm -rf "$save" && mkdir "$save"
  ((shots)) && args+=(--screenshot "120:$work/a.png" --screenshot "360:$work/b.png")
  "$binary" "${args[@]}" --save "$save" >"$work/log" 2>&1 &
  local pid=$!
  sleep 7
  local hwm rss
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  wait "$pid" || { cat "$work/log" >&2; return 1; }
  local first
  first=$(sed -nE 's/.*First frame presented ([0-9]+) ms after start.*/\1/p' "$work/log")
  echo "${first:-?} $hwm $rss"
}

for build in "${builds[@]}"; do : >"$work/$(echo "$build" | tr / _).runs"; done
for _ in $(seq "$runs"); do
  for build in "${builds[@]}"; do
    measure "$build" >>"$work/$(echo "$build" | tr / _).runs"
  done
done
for build in "${builds[@]}"; do
  echo "$build ($runs runs$( ((shots)) && echo ", with screenshots"))"
  awk '
    function median(a, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return a[int((n + 1) / 2)]
    }
    { f[NR] = $1; h[NR] = $2; r[NR] = $3; n = NR }
    END {
      mf = median(f, n); lo = f[1]
      printf "  first frame: median %d ms, fastest %d ms\n", mf, lo
      printf "  VmHWM: median %.1f MB   VmRSS at the studio: median %.1f MB\n",
             median(h, n) / 1024, median(r, n) / 1024
    }' "$work/$(echo "$build" | tr / _).runs"
done
