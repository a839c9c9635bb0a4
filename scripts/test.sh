#!/usr/bin/env bash
# Builds Fennmoor and runs every test: the core tests, the core tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer, and the user interface's tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")
(cd ui && npx --no-install tsc --noEmit && npx --no-install vitest run)
# The week arithmetic of the pages again on both sides of the date line, across their clock changes.
(cd ui && for tz in America/Los_Angeles Pacific/Auckland; do
  TZ=$tz npx --no-install vitest run --reporter=dot src/pages/garden/scheduleWeek.test.ts; done)

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFENNMOOR_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs" --target fennmoor_core_tests fennmoor-shapes
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs")
