#!/usr/bin/env bash
# Configures and builds into $TOLVARIS_BUILD_DIR (default: build).
# TOLVARIS_WERROR=ON turns warnings into errors; TOLVARIS_SANITIZE=ON builds with ASan and UBSan.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVARIS_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE="${TOLVARIS_BUILD_TYPE:-RelWithDebInfo}" \
  -DTOLVARIS_WERROR="${TOLVARIS_WERROR:-OFF}" \
  -DTOLVARIS_SANITIZE="${TOLVARIS_SANITIZE:-OFF}" \
  -DTOLVARIS_BENCH="${TOLVARIS_BENCH:-ON}" >/dev/null
cmake --build "$build" -- -l "$(nproc)" "$@"
