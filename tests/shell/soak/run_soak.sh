#!/usr/bin/env bash
# Runs soak sessions of the real window back to back under their own Xvfb, keeping what a crash
# leaves: the session's log (every action, in order), its standard error, the core file and a
# backtrace of every thread read from it with gdb.
#   tests/shell/soak/run_soak.sh BUILD_DIR OUT_DIR [MINUTES] [SESSIONS] [FIRST_SEED] [DATA_HOME]
# BUILD_DIR holds fennmoor-soak: build/, or build-asan/ for the sanitizer build, made with
#   cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENNMOOR_SANITIZE=ON \
#     -DCMAKE_CXX_COMPILER_LAUNCHER=$PWD/tests/shell/soak/without_vptr_check.sh
#   cmake --build build-asan --target fennmoor-soak
# DATA_HOME is a data home made by fennmoor-dataset (one year is generated when none is given).
# A crash is replayed with: fennmoor-soak --seed <its seed> --minutes <as long> --data <same>.
# Exit status 0 when every session ran its time without a crash or a failure, else 1.
set -uo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
minutes=${3:-30}
sessions=${4:-1}
first_seed=${5:-1}
data=${6:-}
mkdir -p "$out"

# The kernel writes the core file named "core" into the working folder when core_pattern says so;
# where a handler program takes it instead, the session's own backtrace on standard error stays.
ulimit -c unlimited
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:disable_coredump=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export NO_COLOR=1

crashes=0
failures=0
actions=0
for ((i = 0; i < sessions; i++)); do
  seed=$((first_seed + i))
  dir="$out/seed-$seed"
  rm -rf "$dir" && mkdir -p "$dir"
  args=(--minutes "$minutes" --seed "$seed" --work "$dir/work" --log "$dir/actions.log")
  [[ -n $data ]] && args+=(--data "$data")
  (cd "$dir" && xvfb-run -a -s "-screen 0 1600x1000x24" "$build/fennmoor-soak" "${args[@]}" \
    >"$dir/program.log" 2>"$dir/stderr.log")
  status=$?
  done_line=$(grep -a "soak done:" "$dir/actions.log" | tail -n 1)
  count=$(sed -n 's/.* \([0-9]*\) actions,.*/\1/p' <<<"$done_line")
  if [[ -z $count ]]; then
    count=$(grep -ac '^ *[0-9.]* s  #' "$dir/actions.log")
  fi
  actions=$((actions + count))
  # 128 + the signal: the process died; any other non-zero status: the page stopped answering, or
  # no action reached what it aims at.
  if [[ $status -ge 128 ]]; then crashes=$((crashes + 1)); elif [[ $status -ne 0 ]]; then failures=$((failures + 1)); fi
  if [[ $status -ne 0 ]]; then
    echo "seed $seed: exit status $status after $count actions; last action:"
    grep -a '  #' "$dir/actions.log" | tail -n 1
    core=$(ls "$dir"/core* 2>/dev/null | head -n 1)
    if [[ -n $core ]]; then
      gdb -batch -ex "thread apply all bt" "$build/fennmoor-soak" "$core" >"$dir/backtrace.txt" 2>&1
      echo "  backtrace: $dir/backtrace.txt"
    fi
  fi
  rm -rf "$dir/work"
  echo "seed $seed: status $status, $count actions"
done
echo "soak: $sessions sessions, $minutes minutes each, $actions actions, $crashes crashes, $failures failures"
((crashes + failures == 0))
