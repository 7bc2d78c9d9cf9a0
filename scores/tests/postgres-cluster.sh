# Sourced by the scripts that need a throw-away PostgreSQL cluster: start_postgres WORK starts
# one in WORK/data on a free port of 127.0.0.1 (as nobody when run as root, since PostgreSQL
# refuses root) and sets postgres_url; stop_postgres WORK stops it. start_postgres returns 1
# when PostgreSQL is not installed.
postgres_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
postgres_as_owner=()

start_postgres() {
  local work=$1
  [ -n "$postgres_bin" ] && [ -x "$postgres_bin/initdb" ] || return 1
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$work"
    postgres_as_owner=(runuser -u nobody --)
  fi
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()')
  "${postgres_as_owner[@]}" "$postgres_bin/initdb" -D "$work/data" -U scores -A trust -E UTF8 --no-locale \
    >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log" >&2; exit 1; }
  "${postgres_as_owner[@]}" "$postgres_bin/pg_ctl" -D "$work/data" -l "$work/postgres.log" -w -t 30 \
    -o "-h 127.0.0.1 -p $port -k $work -c fsync=off -c max_connections=200" start >/dev/null ||
    { cat "$work/postgres.log" >&2; exit 1; }
  postgres_url="postgresql://scores@127.0.0.1:$port"
}

stop_postgres() {
  "${postgres_as_owner[@]}" "$postgres_bin/pg_ctl" -D "$1/data" -m immediate stop >/dev/null 2>&1 || true
}
