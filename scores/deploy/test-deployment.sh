#!/usr/bin/env bash
# Tests the documented deployment (nginx/sandolin-scores.conf): nginx with TLS (a certificate
# made here) in front of two sandolin-scores instances on one PostgreSQL database, all on free
# ports of 127.0.0.1; check_deployment.py then checks it from outside. The systemd unit is
# checked with systemd-analyze verify where both exist.
#   usage: scores/deploy/test-deployment.sh   (after building the default preset)
set -euo pipefail
cd "$(dirname "$0")/../.."
for tool in nginx openssl psql curl; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 0; }
done
[ -x build/default/scores/sandolin-scores ] || { echo "build/default/scores/sandolin-scores is not built" >&2; exit 1; }
source scores/deploy/deployment.sh

work=$(mktemp -d /tmp/sandolin-scores-deploy.XXXXXX)
trap 'stop_deployment; rm -rf "$work"' EXIT
head -c 100000 /dev/urandom >"$work/release.bin"
read -r integrity length < <(python3 -c 'import sys, zlib; d = open(sys.argv[1], "rb").read(); print(zlib.crc32(d), len(d))' "$work/release.bin")
start_deployment "$work" "$work/release.bin"
echo secret1 | "$server_program" add-user --database "$database_url" --email ann@example.org --name Ann >/dev/null

python3 scores/deploy/check_deployment.py --http-port "$http_port" --https-port "$https_port" --cafile "$work/cert.pem" \
  --metrics-port "${metrics_port[1]}" --metrics-port "${metrics_port[2]}" --integrity "$integrity" --length "$length"

unit=scores/deploy/sandolin-scores.service
if [ -f "$unit" ] && command -v systemd-analyze >/dev/null; then
  # The unit starts the installed program and names its manual page; verified here with the
  # program of this build instead, as the Debian package is not installed.
  sed -e "s|/usr/sbin/sandolin-scores|$PWD/$server_program|" -e '/^Documentation=/d' "$unit" >"$work/sandolin-scores.service"
  systemd-analyze verify "$work/sandolin-scores.service" && echo "ok    systemd-analyze verify $unit"
else
  echo "not checked: $unit or systemd-analyze is missing"
fi
