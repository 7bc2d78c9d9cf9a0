#!/usr/bin/env bash
# Load and fault run of sandolin-scores (not a test: it reports figures).
#  1. CLIENTS concurrent clients (default 64) send registrations for SECONDS (default 20);
#  2. the argon2id password check alone, on as many threads as the server has workers, right
#     before and right after the load;
#  3. the server is killed with SIGKILL in the middle of such a load and started again: every
#     registration that got the reply 0 or 1 must be in the database, none twice.
# Reports registrations per second and their ratio to password checks per second (goal: >= 0.8).
#   usage: scores/bench/load.sh [--database URL] [--seconds S] [--clients N] [--workers N]
# Needs the default build (cmake --build --preset default --target sandolin-scores scores_password_rate).
set -euo pipefail
cd "$(dirname "$0")/../.."
here=scores/bench
server=build/default/scores/sandolin-scores
peer=build/default/scores/scores_password_rate
database="" seconds=20 clients=64 workers=16
while [ $# -gt 0 ]; do
  case "$1" in
    --database) database=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --clients) clients=$2; shift 2 ;;
    --workers) workers=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
for program in "$server" "$peer"; do
  [ -x "$program" ] || { echo "$program is not built" >&2; exit 2; }
done

work=$(mktemp -d /tmp/sandolin-scores-load.XXXXXX)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
[ -n "$database" ] || database="$work/scores.db"

head -c 3000000 /dev/urandom >"$work/release.bin"
read -r integrity length < <(python3 -c 'import sys, zlib; d = open(sys.argv[1], "rb").read(); print(zlib.crc32(d), len(d))' "$work/release.bin")

echo "adding $clients accounts"
seq 0 $((clients - 1)) | xargs -P 8 -I{} sh -c \
  "echo secret1 | '$server' add-user --database '$database' --email load{}@example.org --name 'Load {}' >/dev/null"

start_server() {
  "$server" serve --listen 127.0.0.1:0 --database "$database" --known-build "$work/release.bin" \
    --workers "$workers" >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 500); do
    port=$(sed -n 's/^listening on http:\/\/127.0.0.1:\([0-9]*\)$/\1/p' "$work/server.log")
    [ -n "$port" ] && return 0
    sleep 0.02
  done
  echo "the server did not start:" >&2; cat "$work/server.log" >&2; exit 1
}

load() { # SECONDS FIRST_SCORE ACKNOWLEDGED_FILE
  python3 "$here/load_client.py" --port "$port" --clients "$clients" --seconds "$1" --first-score "$2" \
    --integrity "$integrity" --length "$length" --acknowledged "$3"
}

# The machine may be shared: the peer runs right before and right after the load, and the
# load is compared with the mean of the two.
echo "== peer: argon2id checks alone on $workers threads for 10 s, before the load"
before=$("$peer" "$workers" 10)
echo "$before checks per second"
start_server
echo "== load: $clients clients for $seconds s, $workers workers"
load_result=$(load "$seconds" 1 "$work/load.acked")
echo "$load_result"
echo "== peer: the same after the load"
after_load=$("$peer" "$workers" 10)
echo "$after_load checks per second"
checks=$(python3 -c 'import sys; print((float(sys.argv[1]) + float(sys.argv[2])) / 2)' "$before" "$after_load")

echo "== fault: SIGKILL in the middle of the load, then a restart"
load 10 500000 "$work/fault.acked" >"$work/fault.json" &
client_pid=$!
sleep 6  # the clients wait 2 s before their window opens
kill -9 "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=""
wait "$client_pid"
echo "$(cat "$work/fault.json")"
start_server
after=$(load 2 900000 "$work/after.acked")
echo "after the restart: $after"
kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=""

python3 "$here/verify_acknowledged.py" "$database" "$work/load.acked" "$work/fault.acked" "$work/after.acked"

python3 - "$load_result" "$checks" <<'PY'
import json, sys
load = json.loads(sys.argv[1]); checks = float(sys.argv[2])
ratio = load["per_second"] / checks
print("registrations per second: %.2f; password checks per second (mean of before and after): %.2f; ratio: %.3f (goal >= 0.8): %s"
      % (load["per_second"], checks, ratio, "met" if ratio >= 0.8 else "NOT met"))
PY
