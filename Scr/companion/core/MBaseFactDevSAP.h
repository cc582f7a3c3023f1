#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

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
// The invoice of a rejected or cancelled request (statuses 40 and 110) cancelled by credit notes.
void Maj_Facture_Annulation(const QString& idDemandePaiement);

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
