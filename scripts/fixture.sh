#!/usr/bin/env bash
# Writes the sample business (a company, its clients, articles, documents, receipts and expenses
# over two fiscal years, ten with --annees 10; fifty clients, N with --clients N; about eighty
# sales documents a year, N with --documents N; eight suppliers, the stock of two goods in three
# and twelve supplier orders a year, with --fournisseurs, --articles-stock, --mouvements,
# --commandes-fournisseurs and --lignes-commande; a personal-services business besides with
# --factures-sp N, --interventions N and --pieces N attachments, and for the immediate advance of
# its tax credit --clients-sap N clients known to URSSAF and --demandes N payment requests; the
# books' own movements with --livres: a second account with monthly transfers, quarterly contribution payments, disbursements, sundry gains,
# losses and receipts typed by hand; --contrats N contracts in every state, their terms
# invoiced; the planning's appointments with --rendez-vous N and --series N; --envois-attestation N
# fiscal certificates' mails of the last year) into a new database of FOLDER,
# which the programs then open: BRV_HOME=FOLDER bash scripts/start.sh (or start-sap.sh)
#   fixture.sh FOLDER [--annees N] [--clients N] [--documents N] [--graine N] [--factures-sp N]
#              [--interventions N] [--pieces N] [--clients-sap N] [--demandes N] [--livres]
#              [--contrats N] [--rendez-vous N] [--series N] [--envois-attestation N]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 1 ]; then
  echo "usage : fixture.sh DOSSIER [--annees N] [--clients N] [--graine N] [--articles N] [--tarifs N] [--documents N] [--fournisseurs N] [--articles-stock N] [--mouvements N] [--commandes-fournisseurs N] [--lignes-commande N] [--factures-sp N] [--interventions N] [--pieces N] [--clients-sap N] [--demandes N] [--livres] [--contrats N] [--rendez-vous N] [--series N] [--envois-attestation N]" >&2
  exit 2
fi
bash "$ROOT/scripts/build.sh" --release --target brv_fixture >/dev/null
exec "${BRV_RELEASE_DIR:-$ROOT/build-release}/bin/brv_fixture" "$@"
