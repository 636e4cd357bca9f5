#!/usr/bin/env bash
# Runs every fuzz target on its seeds for SECONDS (60 by default), all targets at once, one
# core each, and prints per target how many inputs it ran and how much coverage it found
# beyond what the seeds reach. Needs a build with -DBUILD_FUZZERS=ON (clang), build-asan/ by
# default, as scripts/sanitize.sh makes it:
#   bash scripts/fuzz.sh [SECONDS] [BUILD]
# New inputs go to BUILD/fuzz/<target>/, not to the seeds in tests/fuzz/corpus/<target>/; an
# input that crashes a target is saved as BUILD/fuzz/crash-<target>-*, and the script fails.
# Add it to the target's seeds once the fault is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="${2:-build-asan}"
targets=(scene scenario level vehicle material deployment font)
work="$build/fuzz"
mkdir -p "$work"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

pids=()
for t in "${targets[@]}"; do
  if [ ! -x "$build/tests/fuzz/fuzz_$t" ]; then
    echo "fuzz: $build/tests/fuzz/fuzz_$t is missing; configure with -DBUILD_FUZZERS=ON" >&2
    exit 1
  fi
  mkdir -p "$work/$t"
  # The seeds are read only: libFuzzer adds what it finds to the first folder.
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/crash-$t-" "$work/$t" "tests/fuzz/corpus/$t" \
    >"$work/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
printf '%-11s %12s %10s %10s %8s\n' target executions seeds-cov final-cov new
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if ! wait "${pids[$i]}"; then
    failed=1
    echo "fuzz: $t failed; $work/$t.log says:" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$work/$t.log" >&2 || tail -n 30 "$work/$t.log" >&2
    continue
  fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log")"
  seeded="$(grep -m1 -E 'INITED cov: ' "$work/$t.log" | sed -E 's/.*INITED cov: ([0-9]+).*/\1/')"
  final="$(grep -E '^#[0-9]+.*cov: ' "$work/$t.log" | tail -n1 | sed -E 's/.*cov: ([0-9]+).*/\1/')"
  printf '%-11s %12s %10s %10s %8s\n' "$t" "$runs" "$seeded" "$final" "$((final - seeded))"
done
exit "$failed"
