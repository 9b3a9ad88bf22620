#!/usr/bin/env bash
# Load test of the game server (not run in CI): a server on loopback seeded with players, then
# wrk with a mix of ranking reads (60 %), own rows (20 %) and score uploads (20 %).
#   bench/server-load.sh [sqlite|postgres|both] [players, default 10000]
# Needs a build (build/server/tolvaris-server); PostgreSQL is a throwaway one
# (scripts/test-postgres.sh). Reports requests per second and the latency percentiles.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TOLVARIS_BUILD_DIR:-$root/build}"
binary="$build/server/tolvaris-server"
which_store="${1:-both}"
players="${2:-10000}"
threads="${TOLVARIS_BENCH_THREADS:-40}"
connections="${TOLVARIS_BENCH_CONNECTIONS:-32}"
duration="${TOLVARIS_BENCH_DURATION:-20s}"
[ -x "$binary" ] || { echo "build the server first: $binary" >&2; exit 1; }

run() {
  local kind="$1" work port pid
  work="$(mktemp -d /tmp/tolvaris-load.XXXXXX)"
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
  local store=(--database "$work/store.db") pg_dir=""
  if [ "$kind" = postgres ]; then
    local connection
    # A folder of its own: PostgreSQL runs as another user when this runs as root.
    pg_dir="$(mktemp -d /tmp/tolvaris-load-postgres.XXXXXX)"
    connection="$(bash "$root/scripts/test-postgres.sh" start "$pg_dir")"
    store=(--postgres "$connection")
  fi
  TOLVARIS_SERVER_THREADS="$threads" TOLVARIS_SERVER_POSTGRES_POOL="$threads" \
    TOLVARIS_SERVER_ACCESS_LOG="" TOLVARIS_SERVER_SMS_FOLDER="$work/codes" \
    "$binary" --port "$port" "${store[@]}" 2>"$work/server.log" &
  pid=$!
  for _ in $(seq 50); do curl -fs "http://127.0.0.1:$port/health" >/dev/null && break; sleep 0.1; done
  echo "== $kind: seeding $players players"
  python3 "$root/bench/server-seed.py" 127.0.0.1 "$port" "$work/codes" "$players" "$work/load.lua"
  echo "== $kind: wrk -t4 -c$connections -d$duration ($threads server threads)"
  wrk -t4 -c"$connections" -d"$duration" --latency -s "$work/load.lua" "http://127.0.0.1:$port"
  kill -TERM "$pid"
  wait "$pid" || true
  [ -z "$pg_dir" ] || bash "$root/scripts/test-postgres.sh" stop "$pg_dir"
  rm -rf "$work"
}

case "$which_store" in
sqlite | postgres) run "$which_store" ;;
both) run sqlite; run postgres ;;
*) echo "sqlite, postgres or both" >&2; exit 2 ;;
esac
