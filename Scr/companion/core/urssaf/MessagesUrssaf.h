#pragma once
#include "companion/core/urssaf/FormatsUrssaf.h"
#include "companion/core/urssaf/JsonUrssaf.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct FactureDemande;

// The messages of the URSSAF API, member by member in the order the API documents them.

// What a registration sends: the client's CLI_SAP record as edited in the registration window,
// and the bank details typed there, which stand in the message only.
struct DonneesInscription {
    QString cliCode;
    QString adresseMail;
    QString codeCommune, codeTypeVoie, complement, lettreVoie, libelleVoie, lieuDit, numeroVoie,
        libelleCommune, codePostal;
    int civilite = 1; // 1 Monsieur, 2 Madame
    QString bic, iban, titulaire;
    QString codePaysNaissance, codeCommuneNaissance, libelleCommuneNaissance, departementNaissance;
    QDate dateNaissance;
    QString nomNaissance, nomUsage, telephonePortable, prenoms;
};

// The registration message. A street number is sent as a JSON number and must be digits only.
Json MessageInscription(const DonneesInscription& d);
// The same message with the IBAN and the BIC masked: the copy that is stored and logged.
Json MessageInscriptionMasque(const DonneesInscription& d);
// True when a street number can be sent: empty, or one to four digits.
bool NumeroVoieValide(const QString& numero);

// The payment-request message: one object per invoice of the request that has no URSSAF
// identifier yet, in slot order; activation is the client's activation moment
// (RechercherDateActivationCompteClient), aujourdhui the day of the sending.
Json MessageDemande(const QString& idClient, const QDate& dateNaissance,
                    const QList<FactureDemande>& factures, const QString& activation,
                    const QDate& aujourdhui);

// The search messages: a period with at most ten request identifiers (none in the trace mode),
// and one invoice number.
Json MessageRecherchePeriode(const QDate& debut, const QDate& fin, const QStringList& identifiants,
                             bool trace);
Json MessageRechercheFacture(const QString& numFacture);
