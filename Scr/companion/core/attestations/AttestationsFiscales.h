#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// The yearly fiscal certificates of the companion, without windows: the file of a client's
// certificate, its mails queued one per contact with an address (SAP_ENVOI_MAIL_AF) and sent.
// The certificates' lines are those of the personal services' data module
// (personalservices/core/MAttestationFiscaleSP.h), which the main program's certificates use too.
namespace sap {

// The certificate of a client for a year in the work folder: "Attestation fiscale--" + the
// client's name made safe for the file system + "-" + the year + ".pdf".
QString CheminAttestationFiscale(const QString& nomClient, int annee);

// The mail's subject: "[" + the company's name + "] - Votre attestation fiscale pour l'année " +
// the year.
QString ObjetMailAttestation(int annee);
// The certificate mail's template with its words merged: CLIENT the client's name, MON_NOM and
// MON_PRENOM the manager's, ANNEE the year, MONTANT and MONTANT_CESU_P the year's amounts
// ("### ##0.00;-### ##0.00;-").
QString TexteMailAttestation(const QString& modele, const QString& client, int annee, double montantCesu,
                             double montantCesuP);

// A client's certificate queued for its contacts: one row per contact whose address is not blank
// (in the contacts' order), each written and committed on its own, not ticked, waiting. The
// template is read again for each row. The number of rows written.
struct AttestationAEnvoyer {
    QString client, nomClient;
    int annee = 0;
    QString chemin;
    double montantCesu = 0, montantCesuP = 0;
};
int MettreEnFileAttestation(const AttestationAEnvoyer& a);

// The mails waiting (every year, ticked or not), and those ticked.
int MailsAttestationEnAttente();
int MailsAttestationCoches();

// One queued mail, as it is sent.
struct MailAttestation {
    int id = 0;
    QString courriel, objet, chemin, html;
};
// The mails waiting, in the table's order (every one, or those ticked).
QList<MailAttestation> MailsAttestationAEnvoyer(bool cochesSeulement);

// Sends the mails in turn, each dated to the second once sent and the date committed on its own
// (its tick kept); `avant` runs before each (the waiting window's text). A mail that fails stops
// the run there (EnvoiMail's message and silent abort): the mails sent before keep their date,
// the others wait. The number sent, through `envoyes`, whatever ends the run.
void EnvoyerMailsAttestation(const QList<MailAttestation>& mails, bool copie, int& envoyes,
                             const std::function<void(const MailAttestation&)>& avant = {});

// The end of a sending: none, one, or the count.
QString MessageFinEnvoiAttestations(int envoyes);
// "Voulez-vous envoyer vos attestations (n) générées par courriel à vos clients ?"
QString QuestionEnvoiAttestations(int n);

} // namespace sap
