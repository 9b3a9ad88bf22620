#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVARIS_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
cd "$build"
# The game server's tests run on PostgreSQL too, against a throwaway one started here.
if [ -z "${TOLVARIS_TEST_POSTGRES:-}" ]; then
  pg_dir="$(mktemp -d /tmp/tolvaris-test-postgres.XXXXXX)"
  trap 'bash "$root/scripts/test-postgres.sh" stop "$pg_dir"' EXIT
  if TOLVARIS_TEST_POSTGRES="$(bash "$root/scripts/test-postgres.sh" start "$pg_dir")"; then
    export TOLVARIS_TEST_POSTGRES
  else
    echo "PostgreSQL could not be started: its server tests are skipped"
  fi
fi
ctest --output-on-failure -j "$(nproc)" --timeout 300
