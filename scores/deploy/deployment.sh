# Sourced by test-deployment.sh and bench/load.sh: a deployment on this machine as
# nginx/sandolin-scores.conf describes one, on free ports of 127.0.0.1: a throw-away PostgreSQL
# cluster, a certificate made for the run, two sandolin-scores instances behind nginx.
#   start_deployment WORK KNOWN_BUILD   sets http_port, https_port, instance_port[1|2],
#                                       metrics_port[1|2], database_url, instance_pid[1|2]
#   start_instance N / kill_instance N  (SIGKILL) for faults; stop_deployment at the end.
# Needs: nginx, openssl, PostgreSQL, and build/default/scores/sandolin-scores.
source scores/tests/postgres-cluster.sh
server_program=build/default/scores/sandolin-scores
declare -a instance_port metrics_port instance_pid

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

start_instance() { # N
  local n=$1
  "$server_program" serve --listen "127.0.0.1:${instance_port[$n]}" --database "$database_url" \
    --known-build "$deployment_build" --trusted-proxy 127.0.0.1 --workers 16 \
    --metrics-listen "127.0.0.1:${metrics_port[$n]}" --public-url "https://localhost:$https_port" \
    >>"$deployment_work/instance$n.log" 2>&1 &
  instance_pid[$n]=$!
  for _ in $(seq 500); do
    curl -sf "http://127.0.0.1:${metrics_port[$n]}/healthz" >/dev/null 2>&1 && return 0
    sleep 0.02
  done
  echo "instance $n did not start:" >&2; cat "$deployment_work/instance$n.log" >&2; return 1
}

kill_instance() { # N
  kill -9 "${instance_pid[$1]}" 2>/dev/null || true
  wait "${instance_pid[$1]}" 2>/dev/null || true
}

start_deployment() { # WORK KNOWN_BUILD
  deployment_work=$1 deployment_build=$2
  mkdir -p "$deployment_work/pg"
  chmod 755 "$deployment_work"
  start_postgres "$deployment_work/pg" || { echo "PostgreSQL is not installed" >&2; return 1; }
  psql -q "$postgres_url/postgres" -c "CREATE DATABASE scores" >/dev/null
  database_url="$postgres_url/scores"
  openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$deployment_work/key.pem" -out "$deployment_work/cert.pem" >/dev/null 2>&1
  http_port=$(free_port) https_port=$(free_port)
  for n in 1 2; do instance_port[$n]=$(free_port); metrics_port[$n]=$(free_port); done
  # The schema is made once, before the two instances start side by side.
  "$server_program" top --database "$database_url" >/dev/null
  start_instance 1 && start_instance 2
  sed -e "s|listen 80;|listen 127.0.0.1:$http_port;|" -e "s|listen 443 ssl http2;|listen 127.0.0.1:$https_port ssl http2;|" \
      -e '/listen \[::\]/d' -e "s|127.0.0.1:8081|127.0.0.1:${instance_port[1]}|" \
      -e "s|127.0.0.1:8082|127.0.0.1:${instance_port[2]}|" \
      -e "s|/etc/nginx/snippets/|$deployment_work/|" -e "s|/etc/ssl/certs/sandolin-scores.pem|$deployment_work/cert.pem|" \
      -e "s|/etc/ssl/private/sandolin-scores.key|$deployment_work/key.pem|" \
      scores/deploy/nginx/sandolin-scores.conf >"$deployment_work/site.conf"
  cp scores/deploy/nginx/sandolin-scores-proxy.conf "$deployment_work/"
  cat >"$deployment_work/nginx.conf" <<NGINX
user root;
worker_processes 2;
pid $deployment_work/nginx.pid;
error_log $deployment_work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log $deployment_work/nginx-access.log;
  client_body_temp_path $deployment_work/body;
  proxy_temp_path $deployment_work/proxy;
  fastcgi_temp_path $deployment_work/fastcgi;
  uwsgi_temp_path $deployment_work/uwsgi;
  scgi_temp_path $deployment_work/scgi;
  include $deployment_work/site.conf;
}
NGINX
  nginx -t -q -c "$deployment_work/nginx.conf" -p "$deployment_work" || return 1
  nginx -c "$deployment_work/nginx.conf" -p "$deployment_work"
}

stop_deployment() {
  [ -f "$deployment_work/nginx.pid" ] && kill "$(cat "$deployment_work/nginx.pid")" 2>/dev/null || true
  for n in 1 2; do [ -n "${instance_pid[$n]:-}" ] && kill "${instance_pid[$n]}" 2>/dev/null || true; done
  for n in 1 2; do [ -n "${instance_pid[$n]:-}" ] && wait "${instance_pid[$n]}" 2>/dev/null || true; done
  stop_postgres "$deployment_work/pg"
}
