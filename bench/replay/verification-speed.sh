#!/bin/sh
# How fast a replay is verified without drawing, against the bound of 1/200 of its playing time.
# Two games are recorded with sandolin-sim and verified many times each; the time of a
# verification is fitted as start-up + ticks x per-tick cost and carried to a 10-minute game
# (15000 ticks), whose bound is 3 s. The judgement takes the cautious figure: the long game's
# whole time, start-up included, counted as the cost of its ticks. Prints the figures and exits 1
# when the bound is missed.
#
#   bench/replay/verification-speed.sh [SANDOLIN_SIM] [RUNS]
set -eu
sim=${1:-build/default/tools/sim/sandolin-sim}
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The short game: level 1 with glasses served until the lives are gone. The long one: nobody
# serves, so the level's customer walks the whole counter three times.
python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
rng = random.Random(5)
lines = ["40 tap enter"]
t = 60
while t < 3000:
    key = rng.choice(["space", "space", "space", "up", "down"])
    if key == "space":
        lines += [f"{t} down space", f"{t + rng.randrange(2, 8)} up space"]
    else:
        lines.append(f"{t} tap {key}")
    t += rng.randrange(5, 30)
open(f"{work}/short.script", "w").write("\n".join(lines + ["dialog 135 no"] * 5) + "\n")
open(f"{work}/long.script", "w").write("40 tap enter\n")
PY
"$sim" --ticks 700 --script "$work/short.script" --record "$work/short.sndr"
"$sim" --ticks 2300 --script "$work/long.script" --record "$work/long.sndr"

python3 - "$sim" "$work" "$runs" <<'PY'
import json, subprocess, sys, time
sim, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
def measure(name):
    path = f"{work}/{name}.sndr"
    ticks = None
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        out = subprocess.run([sim, "--replay", path, "--verify"], check=True, capture_output=True, text=True).stdout
        best = min(best, time.perf_counter() - start)
        ticks = json.loads(out)["ticks"]
    return ticks, best
(t1, s1), (t2, s2) = measure("short"), measure("long")
per_tick = max(0.0, (s2 - s1) / (t2 - t1))
start_up = max(0.0, s1 - per_tick * t1)
fitted = start_up + per_tick * 15000
ten_minutes = s2 / t2 * 15000
bound = 600.0 / 200
print(f"short game: {t1} ticks verified in {s1 * 1000:.1f} ms; long game: {t2} ticks in {s2 * 1000:.1f} ms (best of {runs})")
print(f"start-up {start_up * 1000:.1f} ms, {per_tick * 1e6:.2f} us per tick")
print(f"a 10-minute game (15000 ticks), fitted: {fitted * 1000:.1f} ms = 1/{600.0 / fitted:.0f} of its playing time")
print(f"a 10-minute game, cautious: {ten_minutes * 1000:.1f} ms = 1/{600.0 / ten_minutes:.0f} of its playing time "
      f"(bound 1/200 = {bound * 1000:.0f} ms)")
sys.exit(0 if ten_minutes <= bound else 1)
PY
