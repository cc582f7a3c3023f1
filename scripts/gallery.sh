#!/usr/bin/env bash
# Renders every window built so far, offscreen on a small sample database, one PNG per window
# (<class>.png) or per page (<class>-<page>.png), into FOLDER (default build/gallery/); with --jeu
# on the sample business of the fixtures (scripts/fixture.sh) instead.
#   gallery.sh [FOLDER] [--jeu]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BRV_BUILD_DIR:-$ROOT/build}"
JEU=()
ARGS=()
for a in "$@"; do
  if [ "$a" = "--jeu" ]; then JEU=(--jeu); else ARGS+=("$a"); fi
done
FOLDER="${ARGS[0]:-$BUILD/gallery}"
bash "$ROOT/scripts/build.sh" --target gallery
QT_QPA_PLATFORM=offscreen "$BUILD/bin/gallery" "$FOLDER" "${JEU[@]}"
