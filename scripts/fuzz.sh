#!/usr/bin/env bash
# A longer fuzzing session than the test run: each libFuzzer target for a fixed time (10 minutes by
# default), each from a fresh copy of its seed corpus, reporting the coverage it reached.
# Not part of ./scripts/test.sh. Usage: scripts/fuzz.sh [seconds-per-target] [build-folder]
# New inputs stay in <build-folder>/tests/fuzz/<target>-long/; copy the interesting ones (for
# example those that once crashed) into tests/fuzz/corpus/<target>/ by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
build="${2:-build-asan}"
root=$(pwd)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=${root}/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVORLIX_SANITIZE=ON -DVORLIX_FUZZ=ON -DVORLIX_BENCH=OFF
fi
./scripts/build.sh "$build" GlobalGhostCommandFuzzer MemoReaderFuzzer OccupancyReaderFuzzer SettingsReaderFuzzer

home="$build/tests/fuzz/fuzz-home"
mkdir -p "$home/.config"
for target in GlobalGhostCommandFuzzer MemoReaderFuzzer OccupancyReaderFuzzer SettingsReaderFuzzer; do
  echo "== $target: ${seconds} s"
  log="$build/tests/fuzz/$target-long.log"
  HOME="$root/$home" XDG_CONFIG_HOME="$root/$home/.config" XDG_RUNTIME_DIR="$root/$home" \
    tests/fuzz/run-fuzzer.sh "$build/tests/fuzz/$target" "tests/fuzz/corpus/$target" \
      "$build/tests/fuzz/$target-long" -max_total_time="$seconds" -max_len=4096 -artifact_prefix="$build/tests/fuzz/$target-" >"$log" 2>&1 \
    || { tail -n 40 "$log"; echo "$target failed: the input that failed is in $build/tests/fuzz/"; exit 1; }
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$log" || tail -n 3 "$log"
done
