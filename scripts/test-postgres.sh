#!/usr/bin/env bash
# A throwaway PostgreSQL for the game server's tests.
#   scripts/test-postgres.sh start DIR   initdb into DIR, start on a free port with its socket
#                                        in DIR, print the connection string
#   scripts/test-postgres.sh stop DIR    stop it and remove DIR
# As root the server runs as the user postgres (it refuses to run as root).
set -euo pipefail
command="${1:?start or stop}"
dir="${2:?a folder}"

bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bin/initdb" ] || { echo "PostgreSQL is not installed" >&2; exit 1; }

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || { echo "no user postgres to run PostgreSQL as" >&2; exit 1; }
  as_owner=(runuser -u postgres --)
fi

case "$command" in
start)
  mkdir -p "$dir"
  [ ${#as_owner[@]} -eq 0 ] || chown postgres "$dir"
  "${as_owner[@]}" "$bin/initdb" -D "$dir/data" -U tolvaris --auth=trust -E UTF8 \
    --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log" >&2; exit 1; }
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
  "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-p $port -k $dir -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  echo "host=$dir port=$port user=tolvaris dbname=postgres"
  ;;
stop)
  [ -d "$dir/data" ] && "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
  rm -rf "$dir"
  ;;
*)
  echo "start or stop" >&2
  exit 2
  ;;
esac
