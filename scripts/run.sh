#!/usr/bin/env bash
# Builds VORLIX Calendar and starts it on the current X display.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
if [ -z "${DISPLAY:-}" ] || ! timeout 5 xdpyinfo >/dev/null 2>&1; then
  echo "No X display available (DISPLAY='${DISPLAY:-}'): run this from a desktop session." >&2
  exit 1
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
./scripts/build.sh build vorlix_calendar
exec "build/src/vorlix_calendar_artefacts/RelWithDebInfo/vorlix_calendar"
