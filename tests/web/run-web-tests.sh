#!/usr/bin/env bash
# Runs the browser build's tests in Debian's headless Chromium: the page served by the real score
# server, compared with the headless program's frames. Needs the web preset's build and, from the
# default build, sandolin-scores and sandolin-sim. playwright-core comes from npm at the version
# package-lock.json pins (installed here once, and again only when the lock changes).
#   run-web-tests.sh [WEB_ROOT [DEFAULT_BUILD]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
export SANDOLIN_WEB_ROOT=$(realpath -m "${1:-$root/build/web/play}")
default_build=$(realpath -m "${2:-$root/build/default}")
export SANDOLIN_SCORES=$default_build/scores/sandolin-scores
export SANDOLIN_SIM=$default_build/tools/sim/sandolin-sim

command -v npm >/dev/null || { echo "run-web-tests.sh: npm is missing; tools/install-deps.sh installs it" >&2; exit 1; }
cd "$here"
# node_modules/.installed-lock is the lock that the packages were last installed from.
if ! cmp -s package-lock.json node_modules/.installed-lock 2>/dev/null; then
  npm ci --no-audit --no-fund --silent
  cp package-lock.json node_modules/.installed-lock
fi
# One file at a time: each starts its own server and browser.
node --test --test-concurrency=1 --test-reporter=spec ./*.test.mjs
