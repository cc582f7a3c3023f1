#!/usr/bin/env bash
# Builds Brevalis_SAP and starts it on an embedded database in a fresh work folder, with fresh user
# settings beside it (BRV_HOME and BRV_SETTINGS_DIR may name other folders). The companion never
# sets a company up: a fresh folder gets the sample business with its personal services, its
# clients registered for the immediate advance and their payment requests, its planning and
# certificate mails (scripts/fixture.sh);
# a folder named by BRV_HOME is opened as it is, its database made by Brevalis_ME.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/build.sh" --release --target Brevalis_SAP brv_fixture
BIN="${BRV_RELEASE_DIR:-$ROOT/build-release}/bin"
if [ -z "${BRV_HOME:-}" ]; then
  fresh="$(mktemp -d /tmp/brv.XXXXXX)"
  export BRV_HOME="$fresh/BRV-AE"
  export BRV_SETTINGS_DIR="${BRV_SETTINGS_DIR:-$fresh/settings}"
  "$BIN/brv_fixture" "$BRV_HOME" --factures-sp 240 --interventions 1200 --clients-sap 24 --demandes 40 \
    --rendez-vous 300 --series 12 --envois-attestation 20
fi
echo "Dossier de travail : $BRV_HOME"
. "$ROOT/scripts/ecran-hors-ecran.sh"
exec "$BIN/Brevalis_SAP"
