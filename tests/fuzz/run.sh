#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for SECONDS each, at most 4 at once
# (FUZZ_JOBS targets at once, FUZZ_BUILD_JOBS compile jobs).
#   tests/fuzz/run.sh 60          # the CI run
#   tests/fuzz/run.sh 600 fuzz_picture fuzz_scene_file   # chosen targets only
# Fails when any target crashes, leaks, hangs (an input over 10 s) or runs out of memory; prints
# each target's execution count. New inputs go to build/fuzz/fuzz-runs/<target>/, never to the
# seed corpus; a failing input is kept there as crash-*, leak-*, timeout-* or oom-*.
set -uo pipefail

seconds="${1:?usage: tests/fuzz/run.sh SECONDS [TARGET...]}"
shift
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/fuzz"
jobs="${FUZZ_JOBS:-4}"
build_jobs="${FUZZ_BUILD_JOBS:-4}"

all=(fuzz_ad_ids fuzz_promo_record fuzz_picture fuzz_ad_catalogue fuzz_scene_file fuzz_automation_script
     fuzz_preference_db)
targets=("${@:-${all[@]}}")

cd "$root"
cmake --preset fuzz >/dev/null || exit 1
cmake --build "$build" --target "${targets[@]}" -j"$build_jobs" || exit 1

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local target="$1" work="$build/fuzz-runs/$1"
  mkdir -p "$work/corpus"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 -malloc_limit_mb=256 \
    -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$root/tests/fuzz/corpus/$target" \
    >"$work/log.txt" 2>&1
  echo $? >"$work/status"
}

running=0
for target in "${targets[@]}"; do
  rm -f "$build/fuzz-runs/$target/status"
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-24s %12s %10s  %s\n' target executions exec/s result
for target in "${targets[@]}"; do
  work="$build/fuzz-runs/$target"
  status="$(cat "$work/status" 2>/dev/null || echo missing)"
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log.txt" | tail -1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log.txt" | tail -1)"
  result=ok
  if [ "$status" != 0 ]; then
    result="FAILED (exit $status), see $work/log.txt"
    failed=1
  fi
  printf '%-24s %12s %10s  %s\n' "$target" "${execs:-?}" "${rate:-?}" "$result"
done
exit "$failed"
