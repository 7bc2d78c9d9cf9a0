#!/usr/bin/env bash
# Load and fault run of sandolin-scores (not a test: it reports figures).
#  1. slow clients: 256 idle or trickling connections while a normal client is served, a burst
#     of 300 connects, and the header deadline (bench/slow_clients.py);
#  2. CLIENTS concurrent clients (default 64) send registrations for SECONDS (default 20); the
#     argon2id password check alone, on as many threads as the server has workers, runs right
#     before and right after: registrations per second against checks per second (goal >= 0.8);
#  3. the server is killed with SIGKILL in the middle of such a load and started again;
#  4. the same through nginx in front of two instances on one PostgreSQL database
#     (deploy/deployment.sh), one instance killed mid-load and started again.
# After 3 and 4 every registration that got the reply 0 or 1 must be stored, none twice.
#   usage: scores/bench/load.sh [--seconds S] [--clients N] [--workers N]
# Needs the default build (cmake --build --preset default --target sandolin-scores scores_password_rate);
# step 4 also nginx, openssl and PostgreSQL (it is skipped without them).
set -euo pipefail
cd "$(dirname "$0")/../.."
here=scores/bench
server=build/default/scores/sandolin-scores
peer=build/default/scores/scores_password_rate
seconds=20 clients=64 workers=16
while [ $# -gt 0 ]; do
  case "$1" in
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
chmod 755 "$work"  # the PostgreSQL cluster of step 4 runs as nobody below it
server_pid=""
deployed=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$deployed" ] && stop_deployment
  rm -rf "$work"
}
trap cleanup EXIT
database="$work/scores.db"

head -c 3000000 /dev/urandom >"$work/release.bin"
read -r integrity length < <(python3 -c 'import sys, zlib; d = open(sys.argv[1], "rb").read(); print(zlib.crc32(d), len(d))' "$work/release.bin")

add_accounts() { # DATABASE
  seq 0 $((clients - 1)) | xargs -P 8 -I{} sh -c \
    "echo secret1 | '$server' add-user --database '$1' --email load{}@example.org --name 'Load {}' >/dev/null"
}
echo "adding $clients accounts"
add_accounts "$database"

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

load() { # PORT SECONDS FIRST_SCORE ACKNOWLEDGED_FILE
  python3 "$here/load_client.py" --port "$1" --clients "$clients" --seconds "$2" --first-score "$3" \
    --integrity "$integrity" --length "$length" --acknowledged "$4"
}

start_server
echo "== slow clients: 128 idle and 128 trickling connections, then a burst of 300 connects"
python3 "$here/slow_clients.py" --port "$port"

# The machine may be shared: the peer runs right before and right after the load, and the
# load is compared with the mean of the two.
echo "== peer: argon2id checks alone on $workers threads for 10 s, before the load"
before=$("$peer" "$workers" 10)
echo "$before checks per second"
echo "== load: $clients clients for $seconds s, $workers workers"
load_result=$(load "$port" "$seconds" 1 "$work/load.acked")
echo "$load_result"
echo "== peer: the same after the load"
after_load=$("$peer" "$workers" 10)
echo "$after_load checks per second"
checks=$(python3 -c 'import sys; print((float(sys.argv[1]) + float(sys.argv[2])) / 2)' "$before" "$after_load")

echo "== fault: SIGKILL in the middle of the load, then a restart"
load "$port" 10 500000 "$work/fault.acked" >"$work/fault.json" &
client_pid=$!
sleep 6  # the clients wait 2 s before their window opens
kill -9 "$server_pid"
wait "$server_pid" 2>/dev/null || true
server_pid=""
wait "$client_pid"
cat "$work/fault.json"
start_server
after=$(load "$port" 2 900000 "$work/after.acked")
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

if ! command -v nginx >/dev/null || ! command -v psql >/dev/null; then
  echo "== nginx and two instances on PostgreSQL: skipped (nginx or PostgreSQL is not installed)"
  exit 0
fi
echo "== nginx and two instances on PostgreSQL; instance 1 killed with SIGKILL mid-load and started again"
source scores/deploy/deployment.sh
start_deployment "$work/deployment" "$work/release.bin"
deployed=1
add_accounts "$database_url"
load "$http_port" 12 700000 "$work/proxied.acked" >"$work/proxied.json" &
client_pid=$!
sleep 6
kill_instance 1
sleep 2
start_instance 1
wait "$client_pid"
echo "through nginx: $(cat "$work/proxied.json")"
python3 "$here/verify_acknowledged.py" "$database_url" "$work/proxied.acked"
