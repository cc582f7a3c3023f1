#!/usr/bin/env bash
# Starts the local URSSAF and INSEE test peer for the work folder BRV_HOME and the settings
# BRV_SETTINGS_DIR: the companion started on the same folders (scripts/start-sap.sh) then talks to
# it. It takes the folder's clients and payment requests as the URSSAF's and runs until Ctrl+C.
#   BRV_HOME=FOLDER BRV_SETTINGS_DIR=SETTINGS bash scripts/pair-urssaf.sh
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
: "${BRV_HOME:?BRV_HOME names the work folder}"
: "${BRV_SETTINGS_DIR:?BRV_SETTINGS_DIR names the settings folder}"
bash "$ROOT/scripts/build.sh" --release --target pair_urssaf >/dev/null
exec "${BRV_RELEASE_DIR:-$ROOT/build-release}/bin/pair_urssaf"
