#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// The companion's routines of the central data module (common/core/MBaseFactDev.h): what the
// URSSAF immediate advance's answers write back into the payment requests, the invoices and the
// clients, and the next numbers of the answers' history. Each write is one transaction of the
// principal connection: it is all done or nothing is.
namespace sap {

// The transfer of a paid request (status 70) recorded on its invoice as a payment of mode
// "VIR-URSSAF" of that amount, on the transfer's date, in the fiscal year of that date, the
// request's identifier as its reference: a smaller amount leaves the rest due, a larger one is
// refused and logged, and a transfer already recorded is not recorded again. Any failure shows
// "Une erreur s'est produite lors de la mise à jour de la facture associée à la demande de
// paiement (identifiant : …)" and nothing is written.
void MAJ_Facture_Payee(const QString& idDdePaiement, const QDateTime& dateVirement, double mntVirement);
// The request's invoice validated (statuses 10, 20, 30 and 50) unless it is already, or cancelled;
// a failure shows the same message.
void MAJ_Facture_Validation(const QString& idDdePaiement);
// The invoice of a rejected or cancelled request (statuses 40 and 110) cancelled by credit notes:
// nothing for an invoice already cancelled or partly paid; a paid one gets a total credit note
// (AVOIR_FACT), an unpaid one a credit note for each deposit still to credit (AVOIR_FACT_AC paid,
// AVOIR_FACT_AA unpaid) then its own (ANNUL_FACT). Every question is asked first, each credit
// note's date and, when its numbering is typed by hand or cannot be computed, its number; then
// one transaction takes the numbers one after the other under the numbering's lock, each credit
// note in the fiscal year of its date, and writes them all or none. A dialog left writes nothing
// ("… abandonnée" told); a deposit's credit note dated before the deposit, a date without a fiscal
// year or in a closed one is refused with its message and ends the caller's run (EAbort).
void Maj_Facture_Annulation(const QString& idDemandePaiement);
// The dialogs the cancellation asks, which the companion's windows register at start-up: the date
// of a new credit note of the type ("AV", "AA"), nothing when it is left; its number typed, empty
// when left.
struct DialoguesAnnulation {
    std::function<std::optional<QDate>(const QString& type)> SelectDateFact;
    std::function<QString(const QString& type)> SaisieNumFact;
};
DialoguesAnnulation& DialoguesAnnulationFenetres();

// A status URSSAF returned for the request of invoice factureTiers: nothing when no request row
// has that invoice; the identifier (and the sending date, from dateMaJ, when it had none) written
// on a row that had none; then the status, its texts, the transfer (none when dateVirement is not
// valid) and the date on the invoice's row. A failure of the status's write shows "Une erreur
// s'est produite lors de la mise à jour de la demande de paiement, identifiant : … facture N° : …";
// one of the identifier's reaches the caller.
void MAJ_Dde_Paiement(const QString& idDdePaiement, const QString& libStatut, const QString& codeRejet,
                      const QString& commRejet, const QString& factureTiers, const QString& idClient,
                      int statut, double mntVirement, const QDateTime& dateVirement,
                      const QDateTime& dateMaJ);
// The same, for the status reader's search by invoice number.
void MAJ_Dde_Paiement_Facture(const QString& idDdePaiement, const QString& libStatut,
                              const QString& codeRejet, const QString& commRejet, const QString& factureTiers,
                              const QString& idClient, int statut, double mntVirement,
                              const QDateTime& dateVirement, const QDateTime& dateMaJ);

// The label of a request status; empty for one the table does not know.
QString RechercheLibStatutDemandeDP(int statut);
// The number of the next registration answer of a client, and of the next request answer.
int ID_SAP_RETOUR(const QString& codeClient);
int ID_SAP_DP_RETOUR(const QString& codeClient);

// A request sent for an invoice of the client: its identifier, status (a text: an error code
// keeps the row's status), label and sending date on the invoice's request row. False, after
// "Une erreur s'est produite lors de la mise à jour de la demande de paiement : " and the reason,
// when it could not be written.
bool Maj_DP_Client(const QString& codeClient, const QString& numFactureTiers,
                   const QString& idDemandePaiement, const QString& libStatutDemande,
                   const QString& statutDemande, const QDateTime& dateEnvoiDP);
// The URSSAF identifier of a registered client. False, after "Une erreur s'est produite lors de la
// mise à jour de l'identifiant de votre client : " and the reason, when it could not be written.
bool Maj_ID_Client_URSSAF(const QString& codeClient, const QString& idClient);

// The log of the transfers the payments refused, in the work folder.
QString FichierLogPaiementsUrssaf();

// Runs travail in a transaction of the principal connection: one of its own, committed at its end;
// or, inside a transaction already under way (the answers of one call stored together), a
// savepoint of that one. Either way a failure undoes travail alone and goes on to the caller. A
// travail of one statement (uneInstruction) needs no savepoint: the engine undoes a failed
// statement by itself.
void EnTransactionSAP(const std::function<void()>& travail, bool uneInstruction = false);

} // namespace sap
