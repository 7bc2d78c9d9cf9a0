#!/usr/bin/env bash
# Installs the two Debian packages of a release on this machine with apt-get, as an operator or a
# player does, runs what they installed, and purges them again:
# - the game from /usr/games starts on a virtual X display (Xvfb, openbox) and shows its window;
# - the score server from /usr/sbin serves with the installed configuration, started directly as
#   the unit would start it (no systemd runs here: an unprivileged user without new privileges
#   stands for its dynamic user, owning only the state directory), on a free port given on the
#   command line; the unit passes systemd-analyze verify;
# - that server proves a real game with the verifier it finds by itself: the installed headless
#   program plays a game, registers its score and uploads the replay, and the competition page
#   shows the score verified; every system call the server and its verifier made is one the
#   unit's SystemCallFilter= allows, and none maps memory writable and executable
#   (MemoryDenyWriteExecute=);
# - apt-get purge removes every file the packages and their scripts put on the machine: the file
#   lists before the install and after the purge are the same, apart from the packages that
#   apt-get pulled in as dependencies and files other packages own.
# Needs root (or sudo) for apt-get.
#
# usage: tests/packaging/debian-install.sh DIST_DIR VERSION
set -euo pipefail

dist=$(cd "$1" && pwd)
version=$2
game_deb=$dist/sandolin_${version}_amd64.deb
server_deb=$dist/sandolin-scores_${version}_amd64.deb
for needed in "$game_deb" "$server_deb"; do
  [ -s "$needed" ] || { echo "missing $needed" >&2; exit 1; }
done
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
for package in sandolin sandolin-scores; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q installed; then
    echo "$package is installed already: remove it first" >&2
    exit 1
  fi
done
# A configuration left by an install that was not purged (a run that was killed) would make dpkg
# ask whether to keep it, which no one answers here.
if [ -e /etc/sandolin-scores ] && ! dpkg -S /etc/sandolin-scores >/dev/null 2>&1; then
  echo "/etc/sandolin-scores is left over from an earlier install that was not purged: remove it first" >&2
  exit 1
fi

work=$(mktemp -d)
installed=
cleanup() {
  set +e
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null
  [ -n "${tracer_pid:-}" ] && kill "$tracer_pid" 2>/dev/null
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
  [ -n "${openbox_pid:-}" ] && kill "$openbox_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [ -n "$installed" ] && apt_get purge -y sandolin sandolin-scores >/dev/null 2>&1
  rm -rf "$work"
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
# Another apt-get on the machine holds the lock for a while: wait for it.
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 "$@"; }
# Every path outside the virtual and temporary file systems, the home folders, apt's and dpkg's
# own records and the logs.
file_list() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /var/tmp \
    -o -path /home -o -path /root -o -path /work -o -path /var/lib/dpkg -o -path /var/lib/apt \
    -o -path /var/cache -o -path /var/log -o -path /var/backups \) -prune -o -print 2>/dev/null | sort
}
packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }

echo "-- install"
packages >"$work/packages-before"
file_list >"$work/files-before"
apt_get install -y "$game_deb" "$server_deb" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
installed=yes
packages >"$work/packages-installed"
check "the game is /usr/games/sandolin" test -x /usr/games/sandolin
check "the server is /usr/sbin/sandolin-scores" test -x /usr/sbin/sandolin-scores
verifier=/usr/libexec/sandolin-scores/sandolin-sim
check "its verifier is $verifier" test -x "$verifier"
check "man 6 sandolin" bash -c 'man -w 6 sandolin | grep -q /usr/share/man/man6/sandolin.6.gz'
check "man 8 sandolin-scores" bash -c 'man -w 8 sandolin-scores | grep -q /usr/share/man/man8/sandolin-scores.8.gz'
check "the desktop entry is valid" desktop-file-validate /usr/share/applications/sandolin.desktop
check "the AppStream file is valid" appstreamcli validate --no-net /usr/share/metainfo/example.brimlo.Sandolin.metainfo.xml
for size in 16 32 48 128 256; do
  check "the ${size}x$size icon" test -s "/usr/share/icons/hicolor/${size}x$size/apps/sandolin.png"
done
check "the configuration is a conffile" bash -c "dpkg-query -W -f='\${Conffiles}' sandolin-scores | grep -q /etc/sandolin-scores/sandolin-scores.conf"
if command -v systemd-analyze >/dev/null; then
  check "systemd-analyze verify accepts the unit" systemd-analyze verify /lib/systemd/system/sandolin-scores.service
fi

echo "-- the installed game"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
until_true 20 test -s "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy /usr/games/sandolin >"$work/game.log" 2>&1 &
game_pid=$!
check "sandolin shows its window" until_true 60 xdotool search --onlyvisible --name '^Sandolin$'
check "and still runs" kill -0 "$game_pid"
kill "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null || true
game_pid=

echo "-- the installed server"
# The unit's dynamic user, played by nobody: it owns only the state directory that systemd's
# StateDirectory= would make before starting the unit.
$sudo mkdir -p /var/lib/sandolin-scores
$sudo chown nobody:nogroup /var/lib/sandolin-scores
$sudo chmod 700 /var/lib/sandolin-scores
config=/etc/sandolin-scores/sandolin-scores.conf
check "the operator adds a user" bash -c "printf 'secret1\n' | $sudo setpriv --reuid=nobody --regid=nogroup \
  --clear-groups --no-new-privs /usr/sbin/sandolin-scores add-user --config $config --email ann@example.org \
  --name Ann >'$work/add-user.log' 2>&1"
# Traced (every process, each system call by name) to compare with the unit's filter below; the
# trace starts where setpriv becomes the server. The verifier is the one the server finds itself;
# the released build it knows is that program.
$sudo strace -f -qq -o "$work/trace" setpriv --reuid=nobody --regid=nogroup --clear-groups --no-new-privs \
  /usr/sbin/sandolin-scores serve --config "$config" --listen 127.0.0.1:0 --known-build "$verifier" \
  --rank verified-only >"$work/server.log" 2>&1 &
tracer_pid=$!
# Stopping strace would only detach it: the server itself is stopped, and strace ends with it.
check "sandolin-scores starts (traced)" until_true 30 grep -q 'execve("/usr/sbin/sandolin-scores"' "$work/trace"
server_pid=$(sed -n 's|^\([0-9]*\) *execve("/usr/sbin/sandolin-scores".*|\1|p' "$work/trace" | head -n 1)
check "sandolin-scores listens" until_true 30 grep -q 'listening on http://127.0.0.1:[0-9]' "$work/server.log"
port=$(sed -n 's|^listening on http://127.0.0.1:\([0-9]*\).*|\1|p' "$work/server.log")
check "and serves the competition page" bash -c "curl -fsS --noproxy '*' -o /dev/null http://127.0.0.1:$port/competition"
check "with the database of the installed configuration" test -s /var/lib/sandolin-scores/scores.db
check "and finds its verifier" bash -c "! grep -q 'no verifier' '$work/server.log'"

# Level 1 played so that the first customer is pushed out and the later glasses fall: the game
# ends with 65 points, and Ann registers them; the game then uploads the replay.
{
  echo "60 tap space"
  for tick in $(seq 100 40 540); do printf '%d down space\n%d up space\n' "$tick" $((tick + 2)); done
  printf 'dialog 135 yes\ndialog 131 ok ann@example.org secret1\nmessagebox cancel\n'
} >"$work/game-script"
check "the installed headless game plays, registers and uploads its game" "$verifier" --ticks 700 \
  --script "$work/game-script" --settings "$work/game-settings" --score-server "127.0.0.1:$port" \
  --record "$work/game.replay"
competition() { curl -fsS --noproxy '*' "http://127.0.0.1:$port/competition"; }
shows_verified() { competition | grep -q '<td>Ann</td><td>65</td><td><a class="verified" href="/play/?replay=/replays/'; }
check "the competition shows Ann's 65 points verified" until_true 60 shows_verified
replay_id=$(competition | sed -n 's|.*href="/play/?replay=/replays/\([0-9]*\)".*|\1|p' | head -n 1) || true
check "and serves the replay it verified, the game's own" bash -c "curl -fsS --noproxy '*' \
  http://127.0.0.1:$port/replays/$replay_id | cmp -s - '$work/game.replay'"
kill "$server_pid"; wait "$tracer_pid" 2>/dev/null || true
server_pid= tracer_pid=

# The unit's filter: @system-service without @privileged and @resources, the groups expanded.
system_calls_of() {
  systemd-analyze syscall-filter 2>/dev/null | awk -v wanted="$*" '
    /^@/ { group = $1; next }
    NF == 1 && $1 !~ /^#/ { members[group] = members[group] " " $1 }
    function expand(name,   list, n, i) {
      if (name !~ /^@/) { print name; return }
      n = split(members[name], list, " ")
      for (i = 1; i <= n; i++) expand(list[i])
    }
    END { n = split(wanted, groups, " "); for (i = 1; i <= n; i++) expand(groups[i]) }' | sort -u
}
system_calls_of @system-service >"$work/service-calls"
system_calls_of @privileged @resources >"$work/denied-calls"
comm -23 "$work/service-calls" "$work/denied-calls" >"$work/allowed-calls"
sed -n '\|execve("/usr/sbin/sandolin-scores"|,$p' "$work/trace" >"$work/syscalls"
sed -n 's/^[0-9]* *\([a-z_0-9]*\)(.*/\1/p' "$work/syscalls" | sort -u >"$work/used-calls"
comm -23 "$work/used-calls" "$work/allowed-calls" >"$work/refused-calls"
check "the verifier ran under the server (traced)" grep -q "execve(\"$verifier\"" "$work/syscalls"
check "every system call is one SystemCallFilter= allows" test ! -s "$work/refused-calls"
sed 's/^/       refused: /' "$work/refused-calls"
check "nothing is mapped writable and executable" bash -c "! grep -E '^[0-9]+ +(mmap|mprotect|pkey_mprotect)\(.*PROT_EXEC' '$work/syscalls' |
  grep -E 'PROT_WRITE|^[0-9]+ +(mprotect|pkey_mprotect)\('"

echo "-- purge"
apt_get purge -y sandolin sandolin-scores >"$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; exit 1; }
installed=
file_list >"$work/files-after"
# Files of the packages that apt-get pulled in, and of anything another user installed meanwhile.
comm -13 "$work/packages-before" "$work/packages-installed" | grep -vx -e sandolin -e sandolin-scores >"$work/pulled-in" || true
comm -3 "$work/files-before" "$work/files-after" | sed 's/^\t//' >"$work/differences"
: >"$work/left"
while IFS= read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  dpkg -S "$path" >/dev/null 2>&1 && continue
  echo "$path" >>"$work/left"
done <"$work/differences"
check "apt-get purge leaves no file of the packages behind" test ! -s "$work/left"
sed 's/^/       left: /' "$work/left"
check "nothing that was there before is gone" bash -c "comm -23 '$work/files-before' '$work/files-after' | grep -q . && exit 1 || exit 0"
[ -s "$work/pulled-in" ] && echo "  (apt-get pulled in, and keeps: $(tr '\n' ' ' <"$work/pulled-in"))"

[ "$failures" -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "every check passed"
