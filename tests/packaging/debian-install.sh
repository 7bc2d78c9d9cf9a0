#!/usr/bin/env bash
# Installs the two Debian packages of a release as on a fresh machine: a clean Debian 12 root
# (tools/release/debian-root.sh) booted under its own systemd with systemd-nspawn -b, where apt
# fetches every dependency from the mirror. Then, as the README's Install section says:
# - the previous release's packages (PREVIOUS_DIR, a lower version) installed with only their
#   Depends: the game shows its window (on a virtual X display of this machine) and answers
#   --help without one; the server's unit is installed, neither enabled nor started;
# - the operator names the released headless program as a known build beside the release's own
#   list, adds a player as the service's user and enables the unit: systemd starts it with its
#   dynamic user and system-call filter, it serves the competition and the web game under
#   /play/, and a real game (the installed sandolin-sim) registers, uploads its replay and is
#   verified; the competition's link to it plays it to its end in headless Chromium
#   (watch-replay.mjs, with playwright-core from PLAYWRIGHT_MODULES);
# - the upgrade to this release, with Recommends: the service is restarted, still enabled, with
#   the same database, and the game shows its window again;
# - apt-get purge: the unit is gone from systemd, no link and no process is left, and once the
#   packages apt pulled in are purged as well, the machine's files are those it had before.
# Needs root, systemd-nspawn (systemd-container) and the network to the mirror.
#
# usage: tests/packaging/debian-install.sh DIST_DIR VERSION PREVIOUS_DIR ROOT_TARBALL PLAYWRIGHT_MODULES
#            [APT_CACHE_DIR]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "$1" && pwd)
version=$2
previous=$(cd "$3" && pwd)
tarball=$4
playwright_modules=$5
apt_cache=${6:-}
for needed in "$dist/sandolin_${version}_amd64.deb" "$dist/sandolin-scores_${version}_amd64.deb" "$tarball"; do
  [ -s "$needed" ] || { echo "missing $needed" >&2; exit 1; }
done
previous_debs=("$previous"/sandolin_*_amd64.deb "$previous"/sandolin-scores_*_amd64.deb)
for needed in "${previous_debs[@]}"; do
  [ -s "$needed" ] || { echo "missing the previous release's $needed" >&2; exit 1; }
done
[ "$(id -u)" -eq 0 ] || { echo "debian-install: needs root (systemd-nspawn)" >&2; exit 1; }

work=$(mktemp -d)
machine=$(mktemp -d /var/tmp/sandolin-machine-XXXXXX)
nspawn_pid='' session_pid='' game_pid=''
cleanup() {
  set +e
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  if [ -n "$nspawn_pid" ]; then
    # The first TERM asks the container's systemd to halt, a second one ends it at once.
    kill "$nspawn_pid" 2>/dev/null
    for _ in $(seq 100); do kill -0 "$nspawn_pid" 2>/dev/null || break; sleep 0.2; done
    kill "$nspawn_pid" 2>/dev/null
    wait "$nspawn_pid" 2>/dev/null
  fi
  [ -n "$session_pid" ] && kill "$session_pid" 2>/dev/null && wait "$session_pid" 2>/dev/null
  rm -rf "$work" "$machine"
}
trap cleanup EXIT
failures=0
check() {
  local what=$1
  shift
  if "$@"; then printf '  ok   %s\n' "$what"; else printf '  FAIL %s\n' "$what"; failures=$((failures + 1)); fi
}
until_true() {
  local deadline=$((SECONDS + $1))
  shift
  while ! "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
fatal() { echo "debian-install: $1" >&2; [ -s "${2:-}" ] && tail -n 30 "$2" >&2; exit 1; }

echo "-- a clean Debian 12 machine"
tar -xzf "$tarball" -C "$machine"
chmod 755 "$machine"
mkdir -p "$machine/root/release" "$machine/root/previous"
cp "$dist/sandolin_${version}_amd64.deb" "$dist/sandolin-scores_${version}_amd64.deb" "$machine/root/release/"
cp "${previous_debs[@]}" "$machine/root/previous/"
# The game's window goes to a virtual X display of this machine, through its socket.
"$here/../support/x-session.sh" --logs "$work" >"$work/display" 2>"$work/x-session.log" &
session_pid=$!
until_true 150 test -s "$work/display" || fatal "the virtual X display did not start" "$work/x-session.log"
display=$(cat "$work/display")
binds=(--bind-ro=/tmp/.X11-unix)
if [ -n "$apt_cache" ]; then
  mkdir -p "$apt_cache/partial"
  binds+=("--bind=$apt_cache:/var/cache/apt/archives")
fi
# The machine shares this machine's network, for the mirror; the server listens on a free port.
systemd-nspawn -q -D "$machine" -M "sandolin-test-$$" -b --register=no --keep-unit --console=pipe \
  --resolv-conf=copy-host "${binds[@]}" </dev/null >"$work/boot.log" 2>&1 &
nspawn_pid=$!
leader() { pgrep -P "$nspawn_pid" -x systemd; }
until_true 60 leader || fatal "systemd-nspawn did not start the machine's systemd" "$work/boot.log"
leader_pid=$(leader)
# inside COMMAND...: runs the command in the machine, as its root, with a clean environment.
inside() {
  nsenter -t "$leader_pid" -a env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
booted() { inside systemctl is-system-running 2>/dev/null | grep -qx -e running -e degraded; }
check "the machine boots under systemd" until_true 120 booted
inside systemctl --failed --no-legend --plain 2>/dev/null | sed 's/^/       (failed at boot: /; s/$/)/'
apt_get() { inside apt-get -q -y -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold "$@"; }
apt_get update >"$work/apt-update.log" 2>&1 || fatal "apt-get update in the machine failed" "$work/apt-update.log"

# Every path of the machine outside the virtual and temporary file systems, the home folders,
# apt's and dpkg's records, the logs and systemd's timer stamps.
file_list() {
  (cd "$machine" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run -o -path ./tmp \
    -o -path ./var/tmp -o -path ./home -o -path ./root -o -path ./var/lib/dpkg -o -path ./var/lib/apt \
    -o -path ./var/cache -o -path ./var/log -o -path ./var/backups -o -path ./var/lib/systemd/timers \) -prune \
    -o -print | sed 's|^\.||' | sort)
}
packages() { inside dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }
installed_version() { inside dpkg-query -W -f='${Version}' "$1" 2>/dev/null; }
is_installed() { inside dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^ii'; }
unit_property() { inside systemctl show -P "$1" sandolin-scores.service 2>/dev/null; }
packages >"$work/packages-before"
file_list >"$work/files-before"

echo "-- the previous release, with only its Depends"
apt_get install --no-install-recommends "${previous_debs[@]/#$previous//root/previous}" >"$work/install-previous.log" 2>&1 ||
  fatal "apt-get install of the previous release failed" "$work/install-previous.log"
previous_version=$(installed_version sandolin)
check "the previous release ($previous_version) is lower than $version" \
  dpkg --compare-versions "$previous_version" lt "$version"
check "libcurl, which the online functions need, came as a dependency" is_installed libcurl4
not_installed() { ! is_installed "$1"; }
check "no recommended browser launcher came with it" not_installed xdg-utils
check "the unit is installed, not enabled" test "$(inside systemctl is-enabled sandolin-scores.service 2>/dev/null)" = disabled
check "and not started" test "$(unit_property ActiveState)" = inactive
helps() { inside /usr/games/sandolin --help >"$work/help.txt" 2>&1 && grep -q -- --replay "$work/help.txt"; }
check "sandolin --help answers without a display" helps
# show_game_window NAME: starts the installed game in the machine and waits for its window here.
show_game_window() {
  inside env DISPLAY="$display" XDG_CONFIG_HOME=/tmp/game-config SDL_AUDIODRIVER=dummy /usr/games/sandolin \
    >"$work/game-$1.log" 2>&1 &
  game_pid=$!
  check "$1: sandolin shows its window" until_true 60 env DISPLAY="$display" xdotool search --onlyvisible --name '^Sandolin$'
  check "$1: and still runs" kill -0 "$game_pid"
  inside pkill -x sandolin || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=
}
show_game_window "only Depends"

echo "-- the operator sets the server up and enables it"
config=/etc/sandolin-scores/sandolin-scores.conf
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
verifier=/usr/libexec/sandolin-scores/sandolin-sim
names_known_builds() {
  [ "$(grep -c "^$version [0-9a-f]\{8\} [0-9]* " "$machine/usr/share/sandolin-scores/known-builds")" -eq 3 ] &&
    grep -qx 'known-builds = /usr/share/sandolin-scores/known-builds' "$machine/etc/sandolin-scores/sandolin-scores.conf"
}
check "the configuration names the release's three known builds" names_known_builds
# The released headless program is a build too: the test's player plays with it.
inside sed -i -e "s|^listen = .*|listen = 127.0.0.1:$port|" -e "\$a known-build = $verifier" "$config"
# The operator's commands run as the service's dynamic user, on its state directory, as the
# README says.
add_player() {
  printf 'secret1\n' | inside systemd-run --quiet --wait --pipe -p DynamicUser=yes -p User=sandolin-scores \
    -p StateDirectory=sandolin-scores /usr/sbin/sandolin-scores add-user --config "$config" \
    --email ann@example.org --name Ann >"$work/add-user.log" 2>&1
}
check "the operator adds a player as the service's user" add_player
enable_now() { inside systemctl enable --now sandolin-scores >"$work/enable.log" 2>&1; }
check "systemctl enable --now sandolin-scores" enable_now
competition() { curl -fsS --noproxy '*' "http://127.0.0.1:$port/competition"; }
check "the service runs and serves the competition page" until_true 30 competition
# systemd gives dynamic users the IDs 61184 to 65519.
dynamic_user() { local uid; uid=$(inside ps -o uid= -C sandolin-scores | head -n 1); [ "${uid:-0}" -ge 61184 ] && [ "$uid" -le 65519 ]; }
check "as a dynamic user" dynamic_user
check "with its database in the state directory" test -s "$machine/var/lib/private/sandolin-scores/scores.db"
served_play() { curl -fsS --noproxy '*' "http://127.0.0.1:$port/play/$1"; }
serves_page() { served_play "$1" | grep -qi '<html'; }
check "it serves the web game at /play/" serves_page ''
wasm=$(cd "$machine/usr/share/sandolin-scores/play" && ls sandolin*.wasm 2>/dev/null | head -n 1) || true
serves_file() { served_play "$1" | cmp -s - "$machine/usr/share/sandolin-scores/play/$1"; }
check "and its program $wasm, as packaged" serves_file "$wasm"

# Level 1 played so that the first customer is pushed out and the later glasses fall: the game
# ends with 65 points, and Ann registers them; the game then uploads the replay.
{
  echo "60 tap space"
  for tick in $(seq 100 40 540); do printf '%d down space\n%d up space\n' "$tick" $((tick + 2)); done
  printf 'dialog 135 yes\ndialog 131 ok ann@example.org secret1\nmessagebox cancel\n'
} >"$machine/root/game-script"
check "the installed headless game plays, registers and uploads its game" inside "$verifier" --ticks 700 \
  --script /root/game-script --settings /root/game-settings --score-server "127.0.0.1:$port" --record /root/game.replay
shows_verified() { competition | grep -q '<td>Ann</td><td>65</td><td><a class="verified" href="/play/?replay=/replays/'; }
check "the competition shows Ann's 65 points verified" until_true 60 shows_verified
replay_id=$(competition | sed -n 's|.*href="/play/?replay=/replays/\([0-9]*\)".*|\1|p' | head -n 1) || true
check "the verified replay's link opens the web game" serves_page "?replay=/replays/$replay_id"
watches_replay() {
  node "$here/watch-replay.mjs" "$playwright_modules" "http://127.0.0.1:$port/play/?replay=/replays/$1" >"$work/watch.log" 2>&1
}
check "which plays the replay to its end (headless Chromium)" watches_replay "$replay_id"
sed 's/^/       /' "$work/watch.log"
serves_replay() { curl -fsS --noproxy '*' "http://127.0.0.1:$port/replays/$1" | cmp -s - "$machine/root/game.replay"; }
check "and serves the replay, the game's own" serves_replay "$replay_id"
started_before=$(unit_property InvocationID)

echo "-- the upgrade to $version, with Recommends"
apt_get install "/root/release/sandolin_${version}_amd64.deb" "/root/release/sandolin-scores_${version}_amd64.deb" >"$work/install.log" 2>&1 || fatal "apt-get install of the release failed" "$work/install.log"
check "sandolin $version is installed" test "$(installed_version sandolin)" = "$version"
check "sandolin-scores $version is installed" test "$(installed_version sandolin-scores)" = "$version"
# apt-get installs on an upgrade only the recommendations that are new: the player who wants them
# asks for them.
satisfy_recommends() {
  local deb recommends
  for deb in "$dist/sandolin_${version}_amd64.deb" "$dist/sandolin-scores_${version}_amd64.deb"; do
    recommends=$(dpkg-deb -f "$deb" Recommends)
    [ -z "$recommends" ] || apt_get satisfy "$recommends" >>"$work/recommends.log" 2>&1 || return 1
  done
}
check "then their Recommends" satisfy_recommends
check "the recommended browser launcher came with them" is_installed xdg-utils
check "the unit is still enabled" test "$(inside systemctl is-enabled sandolin-scores.service 2>/dev/null)" = enabled
check "the service was restarted" bash -c "[ \"\$1\" = active ] && [ -n \"\$2\" ] && [ \"\$2\" != '$started_before' ]" _ \
  "$(unit_property ActiveState)" "$(unit_property InvocationID)"
check "and still has Ann's verified 65 points" until_true 30 shows_verified
check "and still serves the web game" serves_page ''
show_game_window "with Recommends"
packages >"$work/packages-installed"

echo "-- purge"
apt_get purge sandolin sandolin-scores >"$work/purge.log" 2>&1 || fatal "apt-get purge failed" "$work/purge.log"
check "the unit is gone from systemd" test "$(unit_property LoadState)" = not-found
no_server() { ! inside pgrep -x sandolin-scores >/dev/null; }
check "no server runs" no_server
check "no link enables it" bash -c "! find '$machine/etc/systemd' -name 'sandolin-scores*' | grep -q ."
check "its state directory is gone" bash -c "[ ! -e '$machine/var/lib/sandolin-scores' ] && [ ! -e '$machine/var/lib/private/sandolin-scores' ]"
# What apt-get pulled in stays, with the files its scripts and triggers made (caches, the
# alternatives' links). Purged too, the machine must be as it was before.
comm -13 "$work/packages-before" "$work/packages-installed" | grep -vx -e sandolin -e sandolin-scores >"$work/pulled-in" || true
echo "  (apt-get pulled in, and keeps: $(wc -l <"$work/pulled-in") packages)"
if [ -s "$work/pulled-in" ]; then
  # shellcheck disable=SC2046
  apt_get purge $(cat "$work/pulled-in") >"$work/purge-pulled-in.log" 2>&1 ||
    fatal "apt-get purge of the packages apt-get pulled in failed" "$work/purge-pulled-in.log"
fi
file_list >"$work/files-after"
# netbase, which apt-get pulls in, writes /etc/hosts when there is none and leaves it to the
# administrator when purged.
comm -13 "$work/files-before" "$work/files-after" | grep -vx /etc/hosts >"$work/left" || true
check "apt-get purge leaves no file of the packages behind, but what apt-get pulled in" test ! -s "$work/left"
sed 's/^/       left: /' "$work/left"
check "nothing that was there before is gone" bash -c "! comm -23 '$work/files-before' '$work/files-after' | grep -q ."
comm -23 "$work/files-before" "$work/files-after" | sed 's/^/       gone: /'

[ "$failures" -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "every check passed"
