#!/usr/bin/env bash
# The cheap checks of what the release packages, on an ordinary build (the default preset): the
# desktop entry, the AppStream file, the server's systemd unit, the manual pages (rendered
# without warnings, each naming every option of its program's --help, which the game answers
# without a display), the licence table covering every library the Linux programs link and every
# bundled data file, and the server package's maintainer scripts (check-maintainer-scripts.sh).
# tools/release.sh checks the real packages.
#
# usage: tests/packaging/check-metadata.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
failures=0
check() {
  local what=$1
  shift
  if "$@"; then printf '  ok   %s\n' "$what"; else printf '  FAIL %s\n' "$what"; failures=$((failures + 1)); fi
}
quiet() { "$@" >/dev/null 2>&1; }
renders_cleanly() { [ -z "$(MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null)" ]; }

check "desktop entry" quiet desktop-file-validate "$root/src/backends/linux/desktop/sandolin.desktop"
check "AppStream file" quiet appstreamcli validate --no-net "$build/packaging/example.brimlo.Sandolin.metainfo.xml"
check "man page sandolin(6) renders without warnings" renders_cleanly "$root/packaging/linux/sandolin.6"
check "man page sandolin-scores(8) renders without warnings" renders_cleanly "$root/packaging/scores/sandolin-scores.8"
# The unit as installed, but starting the program of this build (and without its manual page,
# which systemd-analyze would look up): its directives and hardening options must be valid.
unit_work=$(mktemp -d)
trap 'rm -rf "$unit_work"' EXIT
sed -e "s|/usr/sbin/sandolin-scores|$build/scores/sandolin-scores|" -e '/^Documentation=/d' \
  "$root/scores/deploy/sandolin-scores.service" >"$unit_work/sandolin-scores.service"
if command -v systemd-analyze >/dev/null; then
  check "systemd-analyze verify accepts the server's unit" systemd-analyze verify "$unit_work/sandolin-scores.service"
fi
page=$(MANWIDTH=200 man -l "$root/packaging/scores/sandolin-scores.8" 2>/dev/null)
for option in $("$build/scores/sandolin-scores" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
  check "sandolin-scores(8) describes $option" grep -q -- "$option" <<<"$page"
done
game_help() { env -u DISPLAY -u WAYLAND_DISPLAY "$build/src/backends/linux/desktop/sandolin" --help; }
check "sandolin --help answers without a display" quiet game_help
game_page=$(MANWIDTH=200 man -l "$root/packaging/linux/sandolin.6" 2>/dev/null)
for option in $(game_help 2>/dev/null | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
  check "sandolin(6) describes $option" grep -q -- "$option" <<<"$game_page"
done
check "the licence table covers every library and data file" quiet /usr/bin/python3 \
  "$root/tools/release/third_party_notices.py" --table "$root/packaging/third-party.txt" \
  --resources "$root/resources" --out /dev/null --build-root "$build" \
  --elf "sandolin=$build/src/backends/linux/desktop/sandolin" --elf "sandolin-scores=$build/scores/sandolin-scores" \
  --elf "sandolin-scores=$build/tools/sim/sandolin-sim" \
  --dlopen "sandolin=libcurl.so.4"
"$root/tests/packaging/check-maintainer-scripts.sh" || failures=$((failures + 1))
[ "$failures" -eq 0 ]
