#!/usr/bin/env bash
# Benchmarks of the Linux desktop program under a virtual X server with a window manager, each a
# ratio measured in this one run:
#   - CPU while playing: sandolin's CPU time (user + system, from /proc) over 30 s of play with
#     keys sent by xdotool, divided by the wall time (goal: below 0.02), beside the same for the
#     intro alone;
#   - start-up: from starting the process to its first frame on the screen, against the same for a
#     minimal GTK 3 window built here (goal: at most 1.5 times the bare window).
# Needs a build of the default preset (cmake --build --preset default --target sandolin).
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/default/src/backends/linux/desktop/sandolin}
[ -x "$program" ] || { echo "no program at $program: build the default preset first"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

gcc -O2 -o "$work/first-paint" bench/desktop/first-paint.c $(pkg-config --cflags --libs x11)
gcc -O2 -o "$work/bare-window" bench/desktop/bare-window.c $(pkg-config --cflags --libs gtk+-3.0)

# The server tells its display number once it accepts connections.
exec 3< <(exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>"$work/xvfb.log")
pids+=($!)
read -r display <&3
export DISPLAY=":$display"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
sleep 1

export XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" NO_AT_BRIDGE=1
mkdir -p "$XDG_CONFIG_HOME"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'; }

# Start-up, the median of five starts of each.
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
game_start=$(for run in 1 2 3 4 5; do "$work/first-paint" Sandolin 200 100 "$program"; done | median)
bare_start=$(for run in 1 2 3 4 5; do "$work/first-paint" BareWindow 200 100 "$work/bare-window"; done | median)

# CPU: the intro for 10 s, then 30 s of play.
"$program" >"$work/program.log" 2>&1 &
game=$!
pids+=($game)
sleep 4
window=$(xdotool search --sync --onlyvisible --name '^Sandolin$' | head -1)
xdotool windowactivate --sync "$window"
hz=$(getconf CLK_TCK)
before=$(cpu_ticks "$game"); sleep 10; after=$(cpu_ticks "$game")
intro=$(ratio "$(( after - before ))" "$(( 10 * hz ))")
xdotool key space
sleep 1
before=$(cpu_ticks "$game")
start=$(date +%s.%N)
for second in $(seq 1 15); do
  xdotool keydown space; sleep 0.3; xdotool keyup space
  xdotool key Down; sleep 0.6; xdotool key Up; sleep 1.1
done
after=$(cpu_ticks "$game")
wall=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { print e - s }')
play=$(awk -v t="$(( after - before ))" -v w="$wall" -v hz="$hz" 'BEGIN { printf "%.4f", t / hz / w }')

startup=$(ratio "$game_start" "$bare_start")
echo "CPU while playing: $play of one core over ${wall%.*} s (goal below 0.02); intro alone: $intro"
echo "start-up to the first frame: ${game_start} ms against ${bare_start} ms for a bare GTK window = ${startup}x (goal at most 1.5)"
