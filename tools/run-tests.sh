#!/usr/bin/env bash
# Builds Sandolin and passes every test: the resources rebuilt byte for byte from assets/, the
# unit and scenario tests, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# the Windows cross build of the portable library, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
fuzz_seconds=${SANDOLIN_FUZZ_SECONDS:-60}

step() { printf '\n== %s\n' "$*"; }

step "Resources rebuilt from their sources"
tools/build-resources.sh --check

step "Windows cross build of the portable library"
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$jobs" --target sandolin_core

step "Fuzz targets ($fuzz_seconds s each)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzz_dir=build/fuzz/fuzz
fuzz_pids=()
for target in "$fuzz_dir"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target"); name=${name#fuzz_}
  work=$(mktemp -d)
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  ( "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$work" \
      >"build/fuzz/$name.log" 2>&1 || { echo "fuzz target $name found a fault:"; tail -40 "build/fuzz/$name.log"; exit 1; } ) &
  fuzz_pids+=($!)
done

step "Build and unit tests"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"

step "Sanitizer build"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

step "Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --preset asan

fuzz_failed=0
for pid in "${fuzz_pids[@]}"; do wait "$pid" || fuzz_failed=1; done
[ "$fuzz_failed" -eq 0 ] || exit 1
echo "every fuzz target ran without a finding"

step "Tests"
ctest --preset default
