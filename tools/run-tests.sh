#!/usr/bin/env bash
# Builds Sandolin and passes every test: the resources rebuilt byte for byte from assets/, the
# Windows cross build of the portable libraries, a short run of every fuzz target, the unit and
# scenario tests, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer (a build
# with warnings as errors), the graphics tests on the compositor's scalar path, the music
# player's tests and the desktop program's music stream under ThreadSanitizer, the packaging metadata, the browser build in headless Chromium,
# the score server against PostgreSQL, and sandolin.exe with the cross-built tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
fuzz_seconds=${SANDOLIN_FUZZ_SECONDS:-60}

# Each step reports how long it took, and the run ends with the total, so that a slow step shows.
run_start=$SECONDS
step_name=
step_start=$SECONDS
end_step() {
  [ -n "$step_name" ] && printf '== %s: %d s\n' "$step_name" $((SECONDS - step_start))
  step_name=
}
step() {
  end_step
  step_name=$*
  step_start=$SECONDS
  printf '\n== %s\n' "$*"
}

# The fuzz targets run in the background while the builds go on. Whatever way this script ends,
# they are stopped and their scratch folders removed.
fuzz_pids=()
fuzz_scratch=$(mktemp -d)
stop_fuzzing() {
  for pid in "${fuzz_pids[@]}"; do
    pkill -TERM -P "$pid" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$fuzz_scratch"
}
finish() {
  local status=$?
  end_step
  printf '== whole run: %d s (exit status %d)\n' $((SECONDS - run_start)) "$status"
  stop_fuzzing
}
trap finish EXIT

step "Resources rebuilt from their sources"
tools/build-resources.sh --check

step "Windows cross build: sandolin.exe, the portable libraries and their tests"
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$jobs"

step "Fuzz targets ($fuzz_seconds s each)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
fuzz_dir=build/fuzz/fuzz
for target in "$fuzz_dir"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target"); name=${name#fuzz_}
  work="$fuzz_scratch/$name"
  mkdir -p "$work"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
  ( "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$work" \
      >"build/fuzz/$name.log" 2>&1 || { echo "fuzz target $name found a fault:"; tail -40 "build/fuzz/$name.log"; exit 1; } ) &
  fuzz_pids+=($!)
done

step "Build and unit tests"
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"

step "Sanitizer build, warnings as errors"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

step "Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --preset asan

fuzz_failed=0
for pid in "${fuzz_pids[@]}"; do wait "$pid" || fuzz_failed=1; done
fuzz_pids=()
[ "$fuzz_failed" -eq 0 ] || exit 1
echo "every fuzz target ran without a finding"

step "Graphics tests on the scalar pixel path (no SSE2)"
cmake --preset scalar >/dev/null
cmake --build --preset scalar -j "$jobs"
build/scalar/tests/test_gfx --gtest_brief=1

step "Music player, the desktop program's music stream and its command ring under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/test_audio --gtest_brief=1 --gtest_filter='MusicPlayer*'
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/test_desktopaudio --gtest_brief=1

step "Tests"
ctest --preset default

step "Packaging metadata: desktop entry, AppStream file, manual pages, licence table"
tests/packaging/check-metadata.sh build/default

step "The browser build in headless Chromium"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
tests/web/run-web-tests.sh build/web/play build/default

step "Score server tests against PostgreSQL"
scores/tests/run-postgres-tests.sh build/default/scores/tests/test_scores

step "sandolin.exe and the cross-built tests under wine"
tests/wine/run-wine-tests.sh build/mingw build/default/tools/sim/sandolin-sim
