#!/usr/bin/env bash
# Reports how much of the code each fuzz target reaches: every target runs a fixed number of
# inputs, starting from its committed seed corpus (copied, so the corpus stays as committed), and
# the line prints the edges (libFuzzer's "cov") and features it reached and the corpus it grew.
# A target whose libraries are not instrumented reaches only a few dozen edges however long it runs.
#   fuzz/coverage.sh [FUZZ_BUILD [RUNS]]     (defaults: build/fuzz, 100000 runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/fuzz}")
runs=${2:-100000}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

printf '%-20s %8s %8s %8s\n' target edges features corpus
found=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  found=1
  name=$(basename "$target"); name=${name#fuzz_}
  mkdir -p "$scratch/$name"
  [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$scratch/$name/"
  # -seed fixes the inputs the mutator tries, so that two builds are compared on the same run.
  if ! nice -n 19 "$target" -runs="$runs" -seed=1 -timeout=10 -rss_limit_mb=2048 "$scratch/$name" \
      >"$scratch/$name.log" 2>&1; then
    echo "fuzz target $name found a fault:" >&2
    tail -40 "$scratch/$name.log" >&2
    exit 1
  fi
  # The last status line ("#RUNS DONE cov: E ft: F corp: N/SIZE ...") holds the totals.
  awk -v name="$name" '/ cov: / { for (i = 1; i < NF; ++i) { if ($i == "cov:") e = $(i + 1); if ($i == "ft:") f = $(i + 1); if ($i == "corp:") c = $(i + 1) } }
    END { split(c, n, "/"); printf "%-20s %8s %8s %8s\n", name, e, f, n[1] }' "$scratch/$name.log"
done
[ "$found" -eq 1 ] || { echo "no fuzz targets under $build/fuzz (cmake --preset fuzz && cmake --build --preset fuzz)" >&2; exit 1; }
