#!/usr/bin/env bash
# Builds Sandolin and passes every test, the quick checks first so that a slip is found in minutes:
# the resources rebuilt byte for byte from assets/, the format of the changed sources
# (clang-format), the libraries' includes against what they link, the build with warnings as errors
# and its unit and scenario tests, clang-tidy on the portable code; then the Windows cross build of
# the portable libraries, the same tests and the desktop tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (a build with warnings as errors), the graphics tests on the
# compositor's scalar path, the music player's tests and the desktop program's music stream under
# ThreadSanitizer, the packaging metadata, the browser build in headless Chromium, the score server
# against PostgreSQL, sandolin.exe with the cross-built tests under wine, and a short run of every
# fuzz target.
#
# It is meant to pass on a machine of two cores within the time CI allows: every step says how
# long it took. SANDOLIN_FUZZ_SECONDS sets each fuzz target's run (default 15 s).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
fuzz_seconds=${SANDOLIN_FUZZ_SECONDS:-15}

# Each step reports how long it took, and the processor time its programs used (which a busy
# machine does not inflate as it does the elapsed time); the run ends with the totals.
run_start=$SECONDS
step_name=
step_start=$SECONDS
step_cpu_start=0
# Sets cpu to the processor seconds used so far by the programs this script started and waited
# for. It must run in this shell, not in a pipe or $(...): a subshell reports its own children.
cpu=0
cpu_record=$(mktemp)
cpu_seconds() {
  times >"$cpu_record"
  cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; ++i) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] } printf "%d", total }' "$cpu_record")
}
end_step() {
  cpu_seconds
  [ -n "$step_name" ] && printf '== %s: %d s, %d s of processor time\n' "$step_name" $((SECONDS - step_start)) \
    $((cpu - step_cpu_start))
  step_name=
}
step() {
  end_step
  step_name=$*
  step_start=$SECONDS
  step_cpu_start=$cpu
  printf '\n== %s\n' "$*"
}

# The fuzz targets run in the background while the wine tests, which mostly wait for the
# program, leave the cores idle. Whatever way this script ends, they are stopped and their
# scratch folders removed.
fuzz_pid=
fuzz_scratch=$(mktemp -d)
stop_tree() {
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do stop_tree "$child"; done
  kill -TERM "$1" 2>/dev/null || true
}
stop_fuzzing() {
  [ -z "$fuzz_pid" ] || stop_tree "$fuzz_pid"
  wait 2>/dev/null || true
  rm -rf "$fuzz_scratch"
}
finish() {
  local status=$?
  end_step
  printf '== whole run: %d s, %d s of processor time (exit status %d)\n' $((SECONDS - run_start)) "$cpu" "$status"
  stop_fuzzing
  rm -f "$cpu_record"
}
trap finish EXIT
trap 'exit 143' TERM INT HUP

# Every fuzz target for fuzz_seconds, as many at a time as there are cores, at the lowest
# priority; the log of each lands in build/fuzz. Fails when a target finds a fault.
run_fuzz_targets() {
  local failed=0 running=0 target name work
  for target in build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target"); name=${name#fuzz_}
    work="$fuzz_scratch/$name"
    mkdir -p "$work"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$work/"
    ( nice -n 19 "$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "$work" \
        >"build/fuzz/$name.log" 2>&1 || { echo "fuzz target $name found a fault:"; tail -40 "build/fuzz/$name.log"; exit 1; } ) &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || failed=1
      running=$((running - 1))
    fi
  done
  while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
  done
  return "$failed"
}

step "Resources rebuilt from their sources"
tools/build-resources.sh --check

step "Sources formatted as .clang-format says"
# Every C and C++ file of the tree, which takes a few seconds and does not depend on how the
# checkout was made. The string tables and the page texts keep their own layout between
# "clang-format off" and "on".
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror ||
  { echo "clang-format -i FILE... lays the files named above out as .clang-format says"; exit 1; }

step "Each portable library includes only the libraries it links"
tools/check-layer-includes.py

step "Build with warnings as errors, and the unit and scenario tests"
cmake --preset default -DSANDOLIN_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset default -j "$jobs"
# The desktop tests run once, later, under the sanitizers.
ctest --preset default --label-exclude desktop

step "clang-tidy on the portable code (the checks of .clang-tidy)"
# The sources of every portable library; their headers are checked where they are included.
run-clang-tidy -quiet -j "$jobs" -p build/default \
  $(git ls-files 'src/'{app,game,objects,gfx,platform,audio,ui,online}'/*.cpp' | sed "s|^|$PWD/|") >build/default/clang-tidy.log 2>&1 ||
  { cat build/default/clang-tidy.log; exit 1; }

step "Windows cross build: sandolin.exe, the portable libraries and their tests"
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$jobs"

step "Sanitizer build, warnings as errors"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"

step "Tests and desktop tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ctest --preset asan

step "Graphics tests on the scalar pixel path (no SSE2)"
cmake --preset scalar >/dev/null
cmake --build --preset scalar -j "$jobs"
build/scalar/tests/test_gfx --gtest_brief=1

step "Music player, the desktop program's music stream and its command ring under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1 build/tsan/tests/test_audio --gtest_brief=1 --gtest_filter='MusicPlayer*'
TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tests/desktopaudio/tsan.supp" build/tsan/tests/test_desktopaudio --gtest_brief=1

step "Packaging metadata: desktop entry, AppStream file, manual pages, licence table"
tests/packaging/check-metadata.sh build/default

step "The browser build in headless Chromium"
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
tests/web/run-web-tests.sh build/web/play build/default

step "Score server tests against PostgreSQL"
scores/tests/run-postgres-tests.sh build/default/scores/tests/test_scores

step "Fuzz targets built"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

step "sandolin.exe and the cross-built tests under wine, with every fuzz target for $fuzz_seconds s beside them"
run_fuzz_targets &
fuzz_pid=$!
tests/wine/run-wine-tests.sh build/mingw build/default/tools/sim/sandolin-sim
fuzz_status=0
wait "$fuzz_pid" || fuzz_status=$?
fuzz_pid=
[ "$fuzz_status" -eq 0 ] || exit 1
echo "every fuzz target ran without a finding"
