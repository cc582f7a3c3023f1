#!/usr/bin/env bash
# Renders every window built so far, offscreen on a small sample database, one PNG per window
# (<class>.png) or per page (<class>-<page>.png), into FOLDER (default build/gallery/); with --jeu
# on the sample business of the fixtures (scripts/fixture.sh) instead. The windows open on a
# screen of 1366 × 768, or of the size --ecran gives (1024x600…); the gallery then lists the
# windows that do not fit it.
#   gallery.sh [FOLDER] [--jeu] [--ecran LARGEURxHAUTEUR]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BRV_BUILD_DIR:-$ROOT/build}"
OPTIONS=()
ARGS=()
while [ $# -gt 0 ]; do
  case "$1" in
    --jeu) OPTIONS+=(--jeu) ;;
    --ecran) OPTIONS+=(--ecran "${2:-}"); if [ $# -gt 1 ]; then shift; fi ;;
    *) ARGS+=("$1") ;;
  esac
  shift
done
FOLDER="${ARGS[0]:-$BUILD/gallery}"
bash "$ROOT/scripts/build.sh" --target gallery
QT_QPA_PLATFORM=offscreen "$BUILD/bin/gallery" "$FOLDER" "${OPTIONS[@]}"
