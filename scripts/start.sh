#!/usr/bin/env bash
# Builds Brevalis_ME and starts it on an embedded database in a fresh work folder
# (BRV_HOME may name another folder).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/build.sh" --target Brevalis_ME
export BRV_HOME="${BRV_HOME:-$(mktemp -d /tmp/brv-home.XXXXXX)}"
echo "Dossier de travail : $BRV_HOME"
exec "${BRV_BUILD_DIR:-$ROOT/build}/bin/Brevalis_ME"
