#!/usr/bin/env bash
# Runs the score server's test suite against PostgreSQL: a throw-away cluster in a temporary
# folder, on a private port of 127.0.0.1, started as an unprivileged user when run as root,
# stopped and removed afterwards. Skipped, with one line saying so, where PostgreSQL is not installed.
#   usage: scores/tests/run-postgres-tests.sh [TEST_EXECUTABLE]   (default build/default/scores/tests/test_scores)
set -euo pipefail
cd "$(dirname "$0")/../.."
tests=${1:-build/default/scores/tests/test_scores}

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "skipped: PostgreSQL is not installed (no /usr/lib/postgresql/*/bin)"
  exit 0
fi
if [ ! -x "$tests" ]; then
  echo "the test executable $tests is not built" >&2
  exit 1
fi

work=$(mktemp -d /tmp/sandolin-scores-pg.XXXXXX)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root.
  chown nobody "$work"
  as_owner=(runuser -u nobody --)
fi
cleanup() {
  "${as_owner[@]}" "$bin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
"${as_owner[@]}" "$bin/initdb" -D "$work/data" -U scores -A trust -E UTF8 --no-locale >"$work/initdb.log" 2>&1 ||
  { cat "$work/initdb.log"; exit 1; }
"${as_owner[@]}" "$bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 30 \
  -o "-h 127.0.0.1 -p $port -k $work -c fsync=off -c max_connections=200" start >/dev/null ||
  { cat "$work/server.log"; exit 1; }

echo "PostgreSQL $("$bin/postgres" --version | awk '{print $3}') on 127.0.0.1:$port"
SANDOLIN_SCORES_TEST_DATABASE="postgresql://scores@127.0.0.1:$port" "$tests"
