#!/usr/bin/env bash
# Runs the score server's test suite against PostgreSQL: a throw-away cluster in a temporary
# folder, on a private port of 127.0.0.1, started as an unprivileged user when run as root,
# stopped and removed afterwards. Skipped, with one line saying so, where PostgreSQL is not installed.
#   usage: scores/tests/run-postgres-tests.sh [TEST_EXECUTABLE]   (default build/default/scores/tests/test_scores)
set -euo pipefail
cd "$(dirname "$0")/../.."
tests=${1:-build/default/scores/tests/test_scores}
source scores/tests/postgres-cluster.sh

if [ -z "$postgres_bin" ]; then
  echo "skipped: PostgreSQL is not installed (no /usr/lib/postgresql/*/bin)"
  exit 0
fi
if [ ! -x "$tests" ]; then
  echo "the test executable $tests is not built" >&2
  exit 1
fi

work=$(mktemp -d /tmp/sandolin-scores-pg.XXXXXX)
trap 'stop_postgres "$work"; rm -rf "$work"' EXIT
start_postgres "$work"
echo "PostgreSQL $("$postgres_bin/postgres" --version | awk '{print $3}') on ${postgres_url#postgresql://scores@}"
SANDOLIN_SCORES_TEST_DATABASE="$postgres_url" "$tests"
