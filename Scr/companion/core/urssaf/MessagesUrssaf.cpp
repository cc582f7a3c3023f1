#include "companion/core/urssaf/MessagesUrssaf.h"

#include "companion/core/urssaf/ModuleUrssaf.h"

#include <QRegularExpression>

using json_urssaf::Nombre;
using json_urssaf::NombreArrondi;
using json_urssaf::Texte;

namespace {

QString remplir(const QString& texte, int longueur) {
    const QString t = texte.trimmed();
    return t.isEmpty() ? QString() : t.rightJustified(longueur, QLatin1Char('0'));
}

Json construireInscription(const DonneesInscription& d, const QString& bic, const QString& iban) {
    Json m;
    m["adresseMail"] = Texte(d.adresseMail);
    Json adresse;
    adresse["codeCommune"] = Texte(remplir(d.codeCommune, 5));
    adresse["codePays"] = "99100";
    adresse["codePostal"] = Texte(d.codePostal);
    adresse["codeTypeVoie"] = Texte(d.codeTypeVoie);
    adresse["complement"] = Texte(d.complement);
    adresse["lettreVoie"] = Texte(d.lettreVoie);
    adresse["libelleVoie"] = Texte(d.libelleVoie);
    adresse["lieuDit"] = Texte(d.lieuDit);
    const QString numero = d.numeroVoie.trimmed();
    adresse["numeroVoie"] = numero.isEmpty() ? Json("") : Json(numero.toInt());
    adresse["libelleCommune"] = Texte(d.libelleCommune);
    m["adressePostale"] = adresse;
    m["civilite"] = d.civilite == 2 ? "2" : "1";
    Json banque;
    banque["bic"] = Texte(bic);
    banque["iban"] = Texte(iban);
    banque["titulaire"] = Texte(d.titulaire.trimmed());
    m["coordonneeBancaire"] = banque;
    m["dateNaissance"] = Texte(FormaterDateJSON(d.dateNaissance));
    Json lieu;
    lieu["codePaysNaissance"] = Texte(d.codePaysNaissance);
    if (!d.codeCommuneNaissance.trimmed().isEmpty()) {
        Json commune;
        commune["codeCommune"] = Texte(remplir(d.codeCommuneNaissance, 3));
        commune["libelleCommune"] = Texte(d.libelleCommuneNaissance);
        lieu["communeNaissance"] = commune;
        lieu["departementNaissance"] = Texte(remplir(d.departementNaissance, 3));
    }
    m["lieuNaissance"] = lieu;
    m["nomNaissance"] = Texte(d.nomNaissance);
    m["nomUsage"] = Texte(d.nomUsage);
    m["numeroTelephonePortable"] = Texte(d.telephonePortable);
    m["prenoms"] = Texte(d.prenoms);
    return m;
}

Json ligneService(const LigneDetailDemande& l) {
    Json o;
    o["codeActivite"] = Texte(CodeActiviteJSON(l.codeActivite));
    o["codeNature"] = Texte(FormaterCodeNature(l.codeNature));
    o["quantite"] = Nombre(l.quantite);
    o["unite"] = Texte(UniteJSON(l.unite));
    o["mntUnitaireTTC"] = NombreArrondi(l.mntUnitaireTTC, 3);
    o["mntPrestationTTC"] = NombreArrondi(l.mntPrestationTTC, 2);
    o["mntPrestationHT"] = NombreArrondi(l.mntPrestationHT, 2);
    o["mntPrestationTVA"] = 0;
    o["complement1"] = Texte(l.complement1);
    o["complement2"] = Texte(l.complement2);
    return o;
}

} // namespace

bool NumeroVoieValide(const QString& numero) {
    static const QRegularExpression chiffres(QStringLiteral("^[0-9]{1,4}$"));
    const QString n = numero.trimmed();
    return n.isEmpty() || chiffres.match(n).hasMatch();
}

Json MessageInscription(const DonneesInscription& d) {
    return construireInscription(d, d.bic.trimmed(), d.iban.trimmed());
}

Json MessageInscriptionMasque(const DonneesInscription& d) {
    return construireInscription(d, MasquerCoordonnee(d.bic), MasquerCoordonnee(d.iban));
}

Json MessageDemande(const QString& idClient, const QDate& dateNaissance,
                    const QList<FactureDemande>& factures, const QString& activation,
                    const QDate& aujourdhui) {
    const ActivationClient a = ActivationClient::Depuis(activation, aujourdhui);
    Json tableau = Json::array();
    for (const FactureDemande& f : factures) {
        if (!f.idDemandePaiement.trimmed().isEmpty())
            continue;
        Json o;
        o["idTiersFacturation"] = "Brevalis";
        o["idClient"] = Texte(idClient);
        o["dateNaissanceClient"] = Texte(FormaterDateJSON(dateNaissance));
        o["numFactureTiers"] = Texte(f.numFacture);
        o["dateFacture"] = Texte(DateServiceJSON(f.dateFacture, f.dateDebutEmploi, a));
        o["dateDebutEmploi"] = Texte(DateServiceJSON(f.dateDebutEmploi, f.dateDebutEmploi, a));
        o["dateFinEmploi"] = Texte(DateServiceJSON(f.dateFinEmploi, f.dateDebutEmploi, a));
        o["mntAcompte"] = Nombre(f.mntAcompte);
        o["dateVersementAcompte"] =
            f.dateVersementAcompte.isValid() ? Texte(FormaterDateJSON(f.dateVersementAcompte)) : Json("");
        o["mntFactureTTC"] = NombreArrondi(f.mntFactureTTC, 2);
        o["mntFactureHT"] = NombreArrondi(f.mntFactureHT, 2);
        Json lignes = Json::array();
        for (const LigneDetailDemande& l : f.lignes)
            lignes.push_back(ligneService(l));
        o["inputPrestations"] = lignes;
        tableau.push_back(o);
    }
    return tableau;
}

Json MessageRecherchePeriode(const QDate& debut, const QDate& fin, const QStringList& identifiants,
                             bool trace) {
    Json m;
    m["dateDebut"] = Texte(FormaterDateJSONInfosDdeDebut(debut));
    m["dateFin"] = Texte(FormaterDateJSONInfosDdeFin(fin));
    if (!trace) {
        Json ids = Json::array();
        for (const QString& id : identifiants)
            ids.push_back(Texte(id));
        m["idDemandePaiements"] = ids;
    }
    return m;
}

Json MessageRechercheFacture(const QString& numFacture) {
    Json m;
    m["numFactureTiers"] = Json::array({Texte(numFacture)});
    return m;
}
