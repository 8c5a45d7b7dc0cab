#!/usr/bin/env bash
# Builds one build folder while holding a machine-wide lock, so that two builds never share the
# two cores at once. Usage: scripts/build.sh <build-folder> [target...]
set -euo pipefail
dir="$1"; shift
# Let ccache share the framework's objects between checkouts in different folders.
export CCACHE_NOHASHDIR=1
export CCACHE_BASEDIR="$(cd "$(dirname "$0")/.." && pwd)"
targets=()
for t in "$@"; do targets+=(--target "$t"); done
exec flock /tmp/vorlix-build.lock cmake --build "$dir" -j2 "${targets[@]}"
