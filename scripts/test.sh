#!/usr/bin/env bash
# Builds Fennmoor and runs every test: the core and shell tests, the window tests under Xvfb, the
# browser tests against the test server in Chromium, the Debian package and the program it installs,
# the page's type check and unit tests, and the core, shell and test-server tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)

# The C++ as clang-format lays it out (.clang-format), and the page as eslint reads it, before anything
# is built: a difference or a finding fails the run in seconds.
git ls-files -z '*.cpp' '*.hpp' | xargs -0 -n 16 -P "$jobs" clang-format-14 --dry-run --Werror
(cd ui && npx --no-install eslint --max-warnings 0 .)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

# The sanitizer and fuzz builds run beside the tests, which leave most cores idle while the browser
# tests wait on Chromium; at a lower priority, so that the tests keep the processor they need.
sanitize_log=$(mktemp)
(
  renice -n 10 -p "$BASHPID" >/dev/null
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFENNMOOR_SANITIZE=ON >/dev/null
  cmake --build build-sanitize -j"$jobs" --target fennmoor_core_tests fennmoor_shell_tests fennmoor_server_tests \
    fennmoor-test-server fennmoor-shapes
  scripts/fuzz.sh build
) >"$sanitize_log" 2>&1 &
sanitize_build=$!
trap 'kill "$sanitize_build" 2>/dev/null || true; rm -f "$sanitize_log"' EXIT

(cd build && ctest --output-on-failure -j"$jobs")
# The Debian package, its files, and the program it installs started once to its first page.
scripts/check_package.sh build
(cd ui && npx --no-install tsc --noEmit && npx --no-install vitest run)
# The week arithmetic of the pages again on both sides of the date line, across their clock changes.
(cd ui && for tz in America/Los_Angeles Pacific/Auckland; do
  TZ=$tz npx --no-install vitest run --reporter=dot src/lib/shownWeek.test.ts; done)
# The planning pages' ISO weeks and their chart in three zones: west and east of UTC and UTC itself.
(cd ui && for tz in America/New_York Australia/Sydney UTC; do
  TZ=$tz npx --no-install vitest run --reporter=dot src/pages/planning/isoWeeks.test.ts src/pages/planning/ganttGeometry.test.ts; done)

wait "$sanitize_build" || { cat "$sanitize_log"; echo "the sanitizer or fuzz build failed" >&2; exit 1; }
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs" --label-exclude "window|browser")

# Every fuzz target over its seeds and then on new input, all at once, for half a minute.
scripts/fuzz.sh 30
