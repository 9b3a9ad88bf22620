#!/usr/bin/env bash
# Times whole scripted runs played headless by the executable, on a fresh save every run, seed
# 1: the opening with its six screenshots (each a 1920x1080 PNG) and, for comparison, the same
# opening with each screenshot replaced by the frame it would have taken. Prints the fastest
# and the median of RUNS runs: wall time and CPU time (user + system), since encoding or
# decoding on other threads shows in the one and not the other.
#
#   bash bench/pictures.sh [RUNS]       (default 10; TOLVARIS_BUILD_DIR picks the build,
#                                        TOLVARIS_BINARY another executable of that build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVARIS_BUILD_DIR:-$root/build}"
binary="${TOLVARIS_BINARY:-$build/tolvaris}"
runs="${1:-10}"
[ -x "$binary" ] || { echo "pictures.sh: build first: no $binary" >&2; exit 1; }
[ -d "$build/baked/art" ] && [ -d "$build/baked/audio" ] ||
  { echo "pictures.sh: no baked art and sounds in $build: bash scripts/build.sh" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/scripts/examples/opening.script" "$work/pictures.script"
sed -E 's/^([[:space:]]*)screenshot[[:space:]].*$/\1wait 1 frame/' \
  "$root/scripts/examples/opening.script" >"$work/no-pictures.script"

for kind in pictures no-pictures; do
  : >"$work/times"
  for _ in $(seq "$runs"); do
    rm -rf "$work/save" "$work/docs" && mkdir "$work/save"
    (cd "$work" && /usr/bin/time -f "%e %U %S" -o "$work/time" \
      "$binary" --headless --seed 1 --save "$work/save" --script "$work/$kind.script" \
      >"$work/log" 2>&1) || { cat "$work/log" >&2; exit 1; }
    awk '{ printf "%.0f %.0f\n", $1 * 1000, ($2 + $3) * 1000 }' "$work/time" >>"$work/times"
  done
  if [ "$kind" = pictures ]; then
    shots=$(find "$work/docs" -name '*.png' | wc -l)
    bytes=$(find "$work/docs" -name '*.png' -printf '%s\n' | awk '{ s += $1 } END { print s }')
    echo "$kind: $shots screenshots, $((bytes / 1024)) KiB in all"
  fi
  wall=($(cut -d' ' -f1 "$work/times" | sort -n))
  cpu=($(cut -d' ' -f2 "$work/times" | sort -n))
  middle=$(((runs - 1) / 2))
  echo "$kind ($runs runs): wall fastest ${wall[0]} ms, median ${wall[$middle]} ms;" \
    "CPU fastest ${cpu[0]} ms, median ${cpu[$middle]} ms"
done
