#!/usr/bin/env bash
# Rebuilds the program's resources under resources/ from their editable sources under assets/.
# Every builder is a tools/resources/<kind>/build.py that writes into the folder it is given.
#   tools/build-resources.sh          rebuild resources/ in place
#   tools/build-resources.sh --check  rebuild into a temporary folder and compare byte for byte
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources
if [ "${1:-}" = "--check" ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
for builder in tools/resources/*/build.py; do
  python3 "$builder" "$out"
done
if [ "$out" != resources ]; then
  diff -r resources "$out" && echo "resources/ is up to date with assets/"
fi
