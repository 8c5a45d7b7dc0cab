#!/usr/bin/env bash
# Builds and runs every test: a normal build, then a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang) that also runs each libFuzzer target for a fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

root=$(pwd)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=${root}/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
./scripts/build.sh build
(cd build && ctest --output-on-failure -j2)

CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVORLIX_SANITIZE=ON -DVORLIX_FUZZ=ON -DVORLIX_BENCH=OFF
./scripts/build.sh build-asan
(cd build-asan && ctest --output-on-failure -j2)

echo "All tests passed (normal and sanitizer builds)."
