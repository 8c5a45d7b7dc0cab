#!/usr/bin/env bash
# Refreshes the two pictures at the top of the README from the end-to-end tests' screenshots:
# runs the two tests that take them (in the given build folder, default build/), then cuts each
# screenshot down to what it shows and writes it to docs/.
# Usage: scripts/docs-pictures.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
shots="$build/tests/screenshots"

./scripts/build.sh "$build" vorlix_tests
"$build/tests/vorlix_tests" \
  --gtest_filter='ApplicationEndToEnd.MemoTypedForADayIsSavedAndShownAgainAfterARestart:ApplicationEndToEnd.TwoFamilyMembersKeepApartYieldToEachOtherAndShareTheGhostCommand'

# The screenshots are of a whole bare screen; -trim cuts away the empty screen around the windows.
picture() {
  convert "$shots/$1" -trim +repage -bordercolor black -border 12 -strip "docs/$2"
  echo "docs/$2: $(identify -format '%wx%h' "docs/$2"), $(stat -c %s "docs/$2") bytes"
}
picture e2e-memo-1.png calendar-with-memo.png
picture e2e-family-ghosts.png family-ghosts.png
