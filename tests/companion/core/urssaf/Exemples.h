#pragma once
#include "companion/core/urssaf/MessagesUrssaf.h"
#include "companion/core/urssaf/ModuleUrssaf.h"

// The sample client, invoices and lines the URSSAF tests send.
namespace exemples {

inline DonneesInscription NeeEnFrance() {
    DonneesInscription d;
    d.cliCode = QStringLiteral("C000001");
    d.adresseMail = QStringLiteral("marie.dupont@exemple.fr");
    d.codeCommune = QStringLiteral("44109");
    d.codeTypeVoie = QStringLiteral("R");
    d.libelleVoie = QStringLiteral("des Lilas");
    d.numeroVoie = QStringLiteral("12");
    d.libelleCommune = QStringLiteral("Nantes");
    d.codePostal = QStringLiteral("44000");
    d.civilite = 2;
    d.bic = QStringLiteral(" CMCIFR2A ");
    d.iban = QStringLiteral("FR7630006000011234567890189");
    d.titulaire = QStringLiteral("Marie Dupont ");
    d.codePaysNaissance = QStringLiteral("99100");
    d.codeCommuneNaissance = QStringLiteral("9");
    d.libelleCommuneNaissance = QStringLiteral("Rezé");
    d.departementNaissance = QStringLiteral("44");
    d.dateNaissance = QDate(1970, 3, 15);
    d.nomNaissance = QStringLiteral("MARTIN");
    d.nomUsage = QStringLiteral("DUPONT");
    d.telephonePortable = QStringLiteral("0612345678");
    d.prenoms = QStringLiteral("Marie Anne");
    return d;
}

inline LigneDetailDemande Ligne(const char* activite, const char* nature, double qte, const char* unite,
                                double pu, double ttc, const char* complement2 = "SAP123456789") {
    LigneDetailDemande l;
    l.codeActivite = QLatin1String(activite);
    l.codeNature = QLatin1String(nature);
    l.quantite = qte;
    l.unite = QLatin1String(unite);
    l.mntUnitaireTTC = pu;
    l.mntPrestationTTC = ttc;
    l.mntPrestationHT = ttc;
    l.complement2 = QLatin1String(complement2);
    return l;
}

inline FactureDemande Facture(int ordre, const QString& num, QDate facture, QDate debut, QDate fin,
                              double ttc) {
    FactureDemande f;
    f.id = 7;
    f.orderId = ordre;
    f.cliCode = QStringLiteral("C000001");
    f.numFacture = num;
    f.dateFacture = facture;
    f.dateDebutEmploi = debut;
    f.dateFinEmploi = fin;
    f.mntFactureTTC = ttc;
    f.mntFactureHT = ttc;
    return f;
}

// Born abroad: no birth commune, and no address but the street number.
inline DonneesInscription NeeALEtranger() {
    DonneesInscription d;
    d.cliCode = QStringLiteral("C000001");
    d.adresseMail = QStringLiteral("marie@exemple.fr");
    d.civilite = 2;
    d.bic = QStringLiteral("CMCIFR2A");
    d.iban = QStringLiteral("FR7630006000011234567890189");
    d.titulaire = QStringLiteral("Marie Dupont");
    d.codePaysNaissance = QStringLiteral("99134");
    d.dateNaissance = QDate(1970, 3, 15);
    d.nomNaissance = QStringLiteral("MARTIN");
    d.nomUsage = QStringLiteral("DUPONT");
    d.telephonePortable = QStringLiteral("0612345678");
    d.prenoms = QStringLiteral("Marie");
    d.numeroVoie = QStringLiteral("12");
    return d;
}

} // namespace exemples
