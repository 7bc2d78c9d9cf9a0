#!/usr/bin/env bash
# A desktop of its own for the tests that drive a real program: a virtual X server on a display
# that the server picks itself, and the Openbox window manager, ready once the window manager has
# announced itself. The desktop tests and the wine tests both start their desktops here.
#
# usage: x-session.sh [--screen WxH] [--logs DIR] -- COMMAND [ARGUMENTS...]
#          runs the command with DISPLAY set and ends the desktop after it; the command's status
#        x-session.sh [--screen WxH] [--logs DIR]
#          prints the display (":N") once the desktop is ready and keeps it until terminated
set -euo pipefail

screen=1024x768
logs=
while [ $# -gt 0 ]; do
  case $1 in
    --screen) screen=$2; shift 2 ;;
    --logs) logs=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: x-session.sh [--screen WxH] [--logs DIR] [-- COMMAND...]" >&2; exit 2 ;;
  esac
done
# Generous: a loaded machine may take a while to start either program, and only a broken one waits
# this long.
ready_within=120

scratch=$(mktemp -d)
logs=${logs:-$scratch}
pids=()
end_session() {
  local status=$?
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
  exit "$status"
}
trap end_session EXIT
trap 'exit 143' TERM INT HUP

# The server writes its display number to the pipe once it accepts connections; a server that
# ends without it closes the pipe, and the read returns nothing.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$scratch/display" >"$logs/xvfb.log" 2>&1 &
pids+=($!)
read -r number <"$scratch/display" || true
[ -n "${number:-}" ] || { echo "x-session: the virtual X server did not start (see $logs/xvfb.log)" >&2; exit 1; }
export DISPLAY=":$number"

openbox --sm-disable >"$logs/openbox.log" 2>&1 &
wm=$!
pids+=("$wm")
deadline=$((SECONDS + ready_within))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  kill -0 "$wm" 2>/dev/null || { echo "x-session: the window manager ended (see $logs/openbox.log)" >&2; exit 1; }
  [ "$SECONDS" -lt "$deadline" ] || { echo "x-session: the window manager did not come up" >&2; exit 1; }
  sleep 0.05
done

if [ $# -gt 0 ]; then
  set +e
  "$@"
  exit $?
fi
echo "$DISPLAY"
sleep infinity &
pids+=($!)
wait $!
