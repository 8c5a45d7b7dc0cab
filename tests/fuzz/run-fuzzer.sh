#!/bin/sh
# Runs one libFuzzer target from a fresh copy of its seed corpus.
# Usage: run-fuzzer.sh <fuzzer> <seed-folder> <work-folder> [libFuzzer options...]
# The work folder is emptied first and then receives the seeds and every input the run adds, so
# the checked-in seeds never change and every run starts from the same inputs.
set -eu
fuzzer=$1
seeds=$2
work=$3
shift 3
rm -rf "$work"
mkdir -p "$work"
cp "$seeds"/* "$work"/
exec "$fuzzer" -print_final_stats=1 "$@" "$work"
