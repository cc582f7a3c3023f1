/*
 * Loads one entity by name and marks it as existing only after an exact match; otherwise the
 * fields keep their initial values.
 */
#include "settings/objects/TParamEntite.h"

#include "settings/objects/CouleurFact.h"
#include "settings/objects/LigneParametres.h"

namespace {
const char* const kSqlEntite =
    "SELECT ENTITE_RAISOC, ENT_WEB, ENT_MAIL, ID_COULEUR_FACT, ID_COULEUR_CONTRAT, ID_COULEUR_DEV, "
    "ID_COULEUR_BDC, ID_COULEUR_ACP, ID_COULEUR_AAV, ID_COULEUR_AAC, ID_COULEUR_BDC_FOU, CHEM_LOGO, "
    "ENTETE_FACT_LIG1, ENTETE_FACT_LIG2, ENTETE_FACT_LIG3 FROM ENTITE WHERE ENTITE_RAISOC = :ENTITE_RAISOC";
} // namespace

TParamEntite::TParamEntite(const QString& nom) {
    if (nom.isEmpty())
        return;
    LigneParametres l(QString::fromLatin1(kSqlEntite), {{"ENTITE_RAISOC", nom}});
    // The server compares texts without their trailing blanks: the name must be the same to the
    // last character.
    if (l.Vide() || l.Texte("ENTITE_RAISOC") != nom)
        return;
    // Set before the colours are read, yet a colour that raises abandons the whole construction,
    // so no half-filled entity remains.
    FExiste = true;
    FEntiteRaisoc = l.Texte("ENTITE_RAISOC");
    FEntWeb = l.Texte("ENT_WEB");
    FEntMail = l.Texte("ENT_MAIL");
    // The order is the one LireCouleursDocuments expects, not that of the fields: contract comes
    // second. All eight pointers have the same type, so the compiler would accept a swap.
    LireCouleursDocuments(l, {&FCouleurFact, &FCouleurContrat, &FCouleurDev, &FCouleurBdc, &FCouleurAcp,
                              &FCouleurAav, &FCouleurAac, &FCouleurBdcFou});
    FChemLogo = l.Texte("CHEM_LOGO");
    FEnteteFactLig1 = l.Texte("ENTETE_FACT_LIG1");
    FEnteteFactLig2 = l.Texte("ENTETE_FACT_LIG2");
    FEnteteFactLig3 = l.Texte("ENTETE_FACT_LIG3");
}
