#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BRV_BUILD_DIR:-$ROOT/build}"
t0=$(date +%s)
JOBS="${BRV_JOBS:-$(nproc)}"
bash "$ROOT/scripts/build.sh" -j "$JOBS"
t1=$(date +%s)
echo "build time: $((t1 - t0)) s"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD"
# The tests run in the users' time zone, where daylight saving moves the clocks twice a year.
export TZ="${TZ:-Europe/Paris}"
status=0
ctest --output-on-failure -j "$JOBS" --timeout 900 || status=$?
t2=$(date +%s)
echo "test time: $((t2 - t1)) s"
exit $status
