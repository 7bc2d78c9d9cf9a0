#!/bin/sh
# How fast a replay is verified without drawing, against the bound of 1/200 of its playing time.
# sandolin-long-game plays a 10-minute game (15000 ticks) on the headless platform and writes its
# replay; sandolin-sim verifies it RUNS times, each as the score server runs it (a process of its
# own, start-up included). Prints the median and the slowest run as fractions of the playing time
# and exits 1 when the slowest misses the bound (3 s).
#
#   bench/replay/verification-speed.sh [BUILD_DIR] [RUNS]
set -eu
build=${1:-build/default}
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/sandolin-long-game" 15000 "$work/long.sndr"
python3 - "$build/tools/sim/sandolin-sim" "$work/long.sndr" "$runs" <<'PY'
import json, statistics, subprocess, sys, time
sim, replay, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
times = []
for _ in range(runs):
    start = time.perf_counter()
    out = subprocess.run([sim, "--replay", replay, "--verify"], check=True, capture_output=True, text=True).stdout
    times.append(time.perf_counter() - start)
result = json.loads(out)
played = result["playTime"] / 1000
median, slowest = statistics.median(times), max(times)
print(f"replay: {result['ticks']} ticks, {played:.0f} s of play, score {result['score']}, level {result['level']}")
print(f"verification without drawing: median {median * 1000:.1f} ms = 1/{played / median:.0f} of the playing time, "
      f"slowest {slowest * 1000:.1f} ms = 1/{played / slowest:.0f} (bound 1/200 = {played / 200 * 1000:.0f} ms)")
sys.exit(0 if result["verified"] and slowest <= played / 200 else 1)
PY
