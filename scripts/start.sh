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
. "$ROOT/scripts/ecran-hors-ecran.sh"
exec "${BRV_RELEASE_DIR:-$ROOT/build-release}/bin/Brevalis_ME"
