#!/usr/bin/env bash
# Renders every window built so far, offscreen on a small sample database, one PNG per window
# (<class>.png) or per page (<class>-<page>.png), into FOLDER (default build/gallery/).
#   gallery.sh [FOLDER]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BRV_BUILD_DIR:-$ROOT/build}"
FOLDER="${1:-$BUILD/gallery}"
bash "$ROOT/scripts/build.sh" --target gallery
QT_QPA_PLATFORM=offscreen "$BUILD/bin/gallery" "$FOLDER"
