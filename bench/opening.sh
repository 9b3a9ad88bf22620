#!/usr/bin/env bash
# Times the whole opening played headless by the executable: scripts/examples/opening.script
# with each screenshot replaced by the frame it would have taken (nothing is rasterised), on a
# fresh save every run, seed 1. Uses hyperfine (Debian package `hyperfine`) when installed,
# else a plain loop of timed runs.
#
#   bash bench/opening.sh [RUNS]        (default 20; TOLVARIS_BUILD_DIR picks the build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVARIS_BUILD_DIR:-$root/build}"
binary="$build/tolvaris"
runs="${1:-20}"
[ -x "$binary" ] || { echo "opening.sh: build first: no $binary" >&2; exit 1; }
# Without the baked pictures and sounds the game loads far less: such figures do not compare.
[ -d "$build/baked/art" ] && [ -d "$build/baked/audio" ] ||
  { echo "opening.sh: no baked art and sounds in $build: bash scripts/build.sh" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sed -E 's/^([[:space:]]*)screenshot[[:space:]].*$/\1wait 1 frame/' \
  "$root/scripts/examples/opening.script" >"$work/opening.script"

# One run on a fresh save; the game must finish the script (exit 0).
play() {
  rm -rf "$work/save" && mkdir "$work/save"
  "$binary" --headless --seed 1 --save "$work/save" --script "$work/opening.script" \
    >"$work/log" 2>&1 || { cat "$work/log" >&2; return 1; }
}

play || { echo "opening.sh: the opening does not play through" >&2; exit 1; }
if command -v hyperfine >/dev/null 2>&1; then
  hyperfine --warmup 3 --runs "$runs" -N \
    --prepare "rm -rf $work/save && mkdir $work/save" \
    "$binary --headless --seed 1 --save $work/save --script $work/opening.script"
else
  echo "hyperfine is not installed (apt-get install hyperfine); timing $runs plain runs"
  times=()
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    play
    times+=($((($(date +%s%N) - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '
    { t[NR] = $1; sum += $1 }
    END { printf "runs %d: median %.1f ms, mean %.1f ms, min %.1f ms, max %.1f ms\n",
          NR, t[int((NR + 1) / 2)] / 1000, sum / NR / 1000, t[1] / 1000, t[NR] / 1000 }'
fi
