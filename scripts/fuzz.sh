#!/usr/bin/env bash
# The fuzz targets of fuzz/: built into build-fuzz with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, then run.
#
#   scripts/fuzz.sh [SECONDS]   every target at once for SECONDS (15 unless given): first over its
#                               seeds in fuzz/corpus/<target>/, then on new input. Fails on a crash,
#                               a hang (10 s on one input), a leak or any sanitizer report; what
#                               failed is kept in build-fuzz/artifacts/, each target's log in
#                               build-fuzz/logs/.
#   scripts/fuzz.sh build       only builds them.
#   scripts/fuzz.sh seeds       records the calls the core tests send (from the build in build/) and
#                               merges them into fuzz/corpus/, keeping the inputs that add coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(command_args search_words csv_cells image_decode)
clang=clang++-19

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-19 \
  -DCMAKE_CXX_COMPILER=$clang -DFENNMOOR_TESTS=OFF -DFENNMOOR_SANITIZE=ON -DFENNMOOR_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets
[[ ${1:-} == build ]] && exit 0
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

if [[ ${1:-} == seeds ]]; then
  recorded=$(mktemp -d)
  trap 'rm -rf "$recorded"' EXIT
  (cd build && FENNMOOR_RECORD_CALLS=$recorded ctest -j"$(nproc)" --label-exclude "window|browser" \
    -E "CrashSafety|TwoInstances|TestServer" >/dev/null)
  # Large seeds would only slow every pass over the corpus; the tests that send them stay.
  find "$recorded" -type f -size +64k -delete
  for target in "${targets[@]}"; do
    rm -rf "fuzz/corpus/$target" && mkdir -p "fuzz/corpus/$target"
    "build-fuzz/fuzz/fuzz_$target" -merge=1 "fuzz/corpus/$target" "$recorded/$target" 2>/dev/null
  done
  exit 0
fi

seconds=${1:-15}
rm -rf build-fuzz/work build-fuzz/artifacts build-fuzz/logs
mkdir -p build-fuzz/artifacts build-fuzz/logs
pids=()
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/work/$target"
  # New inputs go to the first folder, so the committed seeds stay as they are.
  "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$target-" "build-fuzz/work/$target" "fuzz/corpus/$target" \
    >"build-fuzz/logs/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=$((failed + 1)); fi
  log="build-fuzz/logs/${targets[$i]}.log"
  echo "fuzz_${targets[$i]}: $status, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?') runs," \
    "$(grep -Eo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)"
  [[ $status == ok ]] || tail -n 60 "$log"
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
((failed == 0))
