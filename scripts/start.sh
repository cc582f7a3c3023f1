#!/usr/bin/env bash
# Builds Brevalis_ME and starts it on an embedded database in a fresh work folder, with fresh
# user settings beside it (BRV_HOME and BRV_SETTINGS_DIR may name other folders).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/build.sh" --release --target Brevalis_ME
if [ -z "${BRV_HOME:-}" ]; then
  fresh="$(mktemp -d /tmp/brv.XXXXXX)"
  export BRV_HOME="$fresh/BRV-AE"
  export BRV_SETTINGS_DIR="${BRV_SETTINGS_DIR:-$fresh/settings}"
fi
echo "Dossier de travail : $BRV_HOME"
# Without a display the program runs on the offscreen platform, on a screen of the least size it
# accepts.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  mkdir -p "$BRV_HOME"
  printf '{"screens":[{"name":"ecran","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96}]}' \
    >"$BRV_HOME/ecran.json"
  export QT_QPA_PLATFORM="offscreen:configfile=$BRV_HOME/ecran.json"
fi
exec "${BRV_RELEASE_DIR:-$ROOT/build-release}/bin/Brevalis_ME"
