#!/usr/bin/env bash
# clang-tidy over the program's own sources (src/, not the tests), with the checks that
# .clang-tidy names, one process a file in parallel; fails on any finding. Reads a build folder's
# compile_commands.json (default build/, configured as README says). TIDY_JOBS: processes at
# once (6).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${TIDY_JOBS:-6}
[[ -f $build/compile_commands.json ]] || { echo "tidy: no $build/compile_commands.json; configure $build first" >&2; exit 1; }
# clang-tidy 19: clang 14 cannot read libstdc++ 12's <expected> (its special members are chosen
# by requires-clauses, which clang supports from 16), so 14 stops at every file.
command -v run-clang-tidy-19 >/dev/null || { echo "tidy: clang-tidy-19 missing (scripts/deps.sh installs it)" >&2; exit 1; }

log=$(mktemp)
trap 'rm -f "$log"' EXIT
started=$SECONDS
status=0
# The generated sources (migrations, page assets) are in the database too; only ours are read.
run-clang-tidy-19 -p "$build" -clang-tidy-binary clang-tidy-19 -j "$jobs" -quiet -warnings-as-errors='*' \
  "^$PWD/src/.*\.cpp$" >"$log" 2>&1 || status=$?
# A header's finding is printed once for each file that includes it; it counts once.
findings=$(grep -E '^/[^:]+:[0-9]+:[0-9]+: (warning|error): ' "$log" | sort -u || true)
echo "tidy: $(grep -c '^\[ *[0-9]*/[0-9]*\]' "$log") files in $((SECONDS - started)) s with $jobs processes"
if [[ -n $findings ]]; then
  echo "$findings"
  echo "tidy: $(wc -l <<<"$findings") findings" >&2
  exit 1
fi
# A failure that names no place (a compiler that would not start, an unreadable database).
((status == 0)) || { cat "$log" >&2; echo "tidy: clang-tidy failed" >&2; exit 1; }
echo "tidy: no findings"
