#!/usr/bin/env bash
# The sanitizer stage of the test run (scripts/test.sh calls it after the plain suite):
#  1. build-asan/: clang with the address and undefined-behaviour sanitizers and the fuzz
#     targets; the whole test suite, then each fuzz target for FUZZ_SECONDS (10) on its seeds.
#  2. build-tsan/: the thread sanitizer on the tests that run more than one thread (the store's
#     checkpointer, the ad network's worker and the main-thread executor, the log, scene loads
#     in the background, stop signals, the game processes of the saved-progress tests).
# With the whole suite under TSan the test run would pass 45 minutes on 2 cores, so the whole
# suite there is a choice: TSAN_TESTS=all (about 11 minutes more on 2 cores).
# Reports inside third-party code are suppressed by scripts/sanitizers/*.supp, and only those.
# SANITIZE_JOBS=N builds and tests on N cores (all by default).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
jobs="${SANITIZE_JOBS:-$(nproc)}"
TIMEFORMAT='sanitize: %1R s wall, %1U s user, %1S s system'

# The thread-touching tests (TSAN_TESTS=threads): every test of these executables, and of the
# game binary's tests the saved-progress ones (writers killed mid-write, two games on one
# folder, stop signals).
tsan_tests=(platform/core/core_tests platform/store/store_tests platform/ads/ads_tests
  game/ads/game_ads_tests platform/app/app_tests platform/services/services_tests)
tsan_targets=(prefs_writer services_writer game game_binary_tests)
for t in "${tsan_tests[@]}"; do tsan_targets+=("$(basename "$t")"); done

# SDL loads libdbus and GL loads Mesa's driver, and both are unloaded before the leak check
# runs: the check then no longer sees the driver's pointers, reports what they held as leaked
# from "<unknown module>", and cannot name libdbus for its suppression. Loaded from the start,
# they stay until the end.
multiarch="/usr/lib/$(gcc -print-multiarch)"
resident=()
for lib in "$multiarch/libdbus-1.so.3" "$multiarch/dri/swrast_dri.so"; do
  [ -f "$lib" ] && resident+=("$lib")
done
asan_preload="${resident[*]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="suppressions=$root/scripts/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1"

echo "sanitize: address and undefined behaviour, whole suite, in build-asan/"
time {
  CC=clang CXX=clang++ cmake -S . -B build-asan -DSANITIZE_ADDRESS=ON -DBUILD_FUZZERS=ON \
    -DBUILD_BENCH=OFF >/dev/null
  cmake --build build-asan -j"$jobs"
  (cd build-asan && LD_PRELOAD="$asan_preload" ctest --output-on-failure -j"$jobs" --timeout 1800)
  bash scripts/fuzz.sh "${FUZZ_SECONDS:-10}" build-asan
}

if [ "${TSAN_TESTS:-threads}" = all ]; then
  echo "sanitize: thread, whole suite, in build-tsan/"
  time {
    cmake -S . -B build-tsan -DSANITIZE_THREAD=ON -DBUILD_BENCH=OFF >/dev/null
    cmake --build build-tsan -j"$jobs"
    (cd build-tsan && ctest --output-on-failure -j"$jobs" --timeout 1800)
  }
  exit 0
fi

echo "sanitize: thread, the thread-touching tests, in build-tsan/"
time {
  cmake -S . -B build-tsan -DSANITIZE_THREAD=ON -DBUILD_BENCH=OFF >/dev/null
  cmake --build build-tsan -j"$jobs" --target "${tsan_targets[@]}"
  suites=(SavedProgress)
  for t in "${tsan_tests[@]}"; do
    mapfile -t -O "${#suites[@]}" suites < <("build-tsan/tests/$t" --gtest_list_tests |
      sed -n 's/^\([A-Za-z0-9_/]*\)\..*/\1/p')
  done
  regex="^($(IFS='|'; echo "${suites[*]}"))\\."
  (cd build-tsan && ctest --output-on-failure -j"$jobs" --timeout 1800 -R "$regex")
}
