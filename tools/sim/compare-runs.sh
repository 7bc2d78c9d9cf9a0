#!/bin/sh
# Plays the same two runs on two builds of sandolin-sim and compares every byte they leave behind:
# the README's run (one game from the start key to game over, with its frames) and a long run of
# random keys, menu commands (new game, F1, start, music, effects, languages) from a fixed seed,
# with its frames and the settings files it writes at exit.
#
#   tools/sim/compare-runs.sh OLD_SIM NEW_SIM [WORK_DIR]
#
# Exit code 0 when both builds gave the same bytes, 1 when anything differs (the differing files
# are listed), 2 on bad usage.
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 OLD_SIM NEW_SIM [WORK_DIR]" >&2
    exit 2
fi
old_sim=$1
new_sim=$2
work=${3:-$(mktemp -d)}
mkdir -p "$work"

random_script=$work/random-keys.script
python3 - "$random_script" <<'EOF'
import random, sys

rng = random.Random(14015)
keys = ["space", "space", "space", "up", "down", "enter", "left", "right"]
commands = [40001, 40028, 40028, 40028, 40032, 40034, 40025, 40036, 40026]
lines = []
for tick in sorted(rng.sample(range(1, 6400), 360)):
    roll = rng.random()
    if roll < 0.60:
        lines.append(f"{tick} tap {rng.choice(keys)}")
    elif roll < 0.75:
        key = rng.choice(keys)
        lines.append(f"{tick} down {key}")
        lines.append(f"{tick + rng.randrange(1, 40)} up {key}")
    elif roll < 0.77:
        lines.append(f"{tick} tap f1")
    else:
        lines.append(f"{tick} command {rng.choice(commands)}")
# Every game over above the best score asks whether to register; this run never does.
lines += ["dialog 135 no"] * 60
with open(sys.argv[1], "w") as script:
    script.write("\n".join(lines) + "\n")
EOF

play() {
    sim=$1
    out=$2
    rm -rf "$out"
    mkdir -p "$out"
    echo "40 tap enter" | "$sim" --ticks 2300 --script - --state "$out/readme.jsonl" \
        --frames "$out/readme-frames" --frame-at 30,600,2299
    "$sim" --ticks 6600 --script "$random_script" --state "$out/random.jsonl" \
        --frames "$out/random-frames" --frame-at 100,1500,3000,4500,6599 --settings "$out/random-settings"
}

play "$old_sim" "$work/old"
play "$new_sim" "$work/new"

if diff -r "$work/old" "$work/new" >"$work/differences.txt"; then
    echo "same bytes: $(find "$work/old" -type f | wc -l) files in $work/old and $work/new"
    exit 0
fi
echo "the builds differ (see $work/differences.txt):"
diff -rq "$work/old" "$work/new" || true
exit 1
