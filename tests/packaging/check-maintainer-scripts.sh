#!/usr/bin/env bash
# Runs the score server package's maintainer scripts the way dpkg calls them, each in its own
# scratch folder: systemd's tools are replaced by stand-ins that write down how they were called,
# and the paths the scripts look at (the sign of a running systemd, the state directories, the
# helper) point into the scratch folder. Checks for every call what the scripts asked of systemd
# and what they left of the state directory: stopped before an upgrade and a removal, started
# again after an upgrade, the enabled state kept, the links purged with the package, the
# database removed only by a purge, and nothing asked of a systemd that does not run.
# tools/release.sh checks the same under a real systemd.
#
# usage: tests/packaging/check-maintainer-scripts.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scripts=$root/packaging/debian/sandolin-scores
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
unit=sandolin-scores.service

# run NAME SYSTEMD ENABLED SCRIPT ARGUMENTS...: runs the script in a fresh scratch folder with a
# state directory in place; SYSTEMD yes when systemd runs, ENABLED yes when the unit was enabled
# before. Afterwards $calls holds the stand-ins' calls, one a line, and $scratch the folder.
run() {
  local name=$1 systemd=$2 enabled=$3 script=$4
  shift 4
  scratch=$work/$name
  mkdir -p "$scratch/bin" "$scratch/var/lib/private/sandolin-scores"
  ln -s private/sandolin-scores "$scratch/var/lib/sandolin-scores"
  touch "$scratch/var/lib/private/sandolin-scores/scores.db"
  [ "$systemd" = yes ] && mkdir -p "$scratch/run/systemd/system"
  for tool in deb-systemd-invoke deb-systemd-helper systemctl; do
    cat >"$scratch/bin/$tool" <<EOF
#!/bin/sh
echo "$tool \$*" >>"$scratch/calls"
case "$tool \$1" in
  "deb-systemd-helper was-enabled"|"deb-systemd-helper --quiet"|"deb-systemd-helper debian-installed") [ "$enabled" = yes ] ;;
esac
EOF
    chmod +x "$scratch/bin/$tool"
  done
  sed -e "s|/run/systemd/system|$scratch/run/systemd/system|g" -e "s|/var/lib/|$scratch/var/lib/|g" \
    -e "s|/usr/bin/deb-systemd-helper|$scratch/bin/deb-systemd-helper|g" "$scripts/$script" >"$scratch/$script"
  : >"$scratch/calls"
  if ! env -u DPKG_ROOT PATH="$scratch/bin:/usr/bin:/bin" sh -e "$scratch/$script" "$@" >"$scratch/output" 2>&1; then
    echo "  FAIL $script $* ended with an error:"
    sed 's/^/       /' "$scratch/output"
    failures=$((failures + 1))
  fi
  calls=$scratch/calls
}
# expect WHAT CALL: the call is among $calls; refuse WHAT CALL: it is not.
expect() {
  if grep -qxF -- "$2" "$calls"; then printf '  ok   %s\n' "$1"; else
    printf '  FAIL %s (no "%s"; called: %s)\n' "$1" "$2" "$(paste -sd ';' "$calls")"; failures=$((failures + 1)); fi
}
refuse() {
  if ! grep -qF -- "$2" "$calls"; then printf '  ok   %s\n' "$1"; else
    printf '  FAIL %s ("%s" was called)\n' "$1" "$2"; failures=$((failures + 1)); fi
}
state_kept() {
  if [ -e "$scratch/var/lib/private/sandolin-scores/scores.db" ]; then printf '  ok   %s\n' "$1"; else
    printf '  FAIL %s\n' "$1"; failures=$((failures + 1)); fi
}
state_gone() {
  if [ ! -e "$scratch/var/lib/private/sandolin-scores" ] && [ ! -L "$scratch/var/lib/sandolin-scores" ]; then
    printf '  ok   %s\n' "$1"; else printf '  FAIL %s\n' "$1"; failures=$((failures + 1)); fi
}

for script in preinst prerm postinst postrm; do
  if [ -x "$scripts/$script" ]; then printf '  ok   the package has a %s\n' "$script"; else
    printf '  FAIL the package has no executable %s\n' "$script"; failures=$((failures + 1)); fi
done

run fresh-install yes no preinst install
refuse "a first install stops nothing" "deb-systemd-invoke stop"
run upgrade-stop yes yes preinst upgrade 0.9
expect "an upgrade stops the running server first" "deb-systemd-invoke stop $unit"
run remove-stop yes yes prerm remove
expect "a removal stops the running server first" "deb-systemd-invoke stop $unit"

run fresh-configure yes no postinst configure
refuse "a first install does not enable the unit" "deb-systemd-helper enable"
expect "a first install records the unit's state for the purge" "deb-systemd-helper update-state $unit"
expect "a first install makes the unit known to systemd" "systemctl --system daemon-reload"
run upgrade-configure yes yes postinst configure 0.9
expect "an upgrade keeps an enabled unit enabled" "deb-systemd-helper enable $unit"
expect "an upgrade starts the server again" "deb-systemd-invoke start $unit"
run upgrade-disabled yes no postinst configure 0.9
refuse "an upgrade leaves a disabled unit disabled" "deb-systemd-helper enable"

run remove yes yes postrm remove
expect "a removal makes systemd forget the unit" "systemctl --system daemon-reload"
refuse "a removal keeps the unit's enabled state" "deb-systemd-helper purge"
state_kept "a removal keeps the score database"
run purge yes yes postrm purge
expect "a purge removes the unit's links and their record" "deb-systemd-helper purge $unit"
state_gone "a purge removes the state directory"

for call in "preinst upgrade 0.9" "prerm remove" "postinst configure 0.9" "postrm remove"; do
  # shellcheck disable=SC2086
  run "no-systemd-${call// /-}" no yes $call
  refuse "without a running systemd, $call asks nothing of it" "deb-systemd-invoke"
  refuse "without a running systemd, $call reloads nothing" "systemctl"
done

[ "$failures" -eq 0 ]
