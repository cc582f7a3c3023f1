/*
 * Reads the PREFIXE row once, in the constructor, and turns each stored numbering pattern into a
 * number length and a typed-by-hand flag. LongueurNumero gives both in one call: the length goes
 * to the object, the flag straight into a global of the application context, so building another
 * TPrefixe overwrites the flags of the run.
 */
#include "settings/objects/TPrefixe.h"

#include "settings/objects/LigneParametres.h"

namespace {
const char* const kSqlPrefixe =
    "SELECT DF_DUR_VAL_DEV, DF_DUR_VAL_BDC, PREF_FACT, PREF_DEV, PREF_FACT_D, PREF_FACT_AV, PREF_FACT_AA, "
    "PREF_BDC, PREF_BDC_FOU, PREF_CONTRAT, LIBELLE_DEVIS, LIBELLE_BC, LIBELLE_CF FROM PREFIXE";
} // namespace

int TPrefixe::LongueurNumero(const QString& modele, bool* manuelle) {
    const bool m = modele == QLatin1String("Manuelle"); // case-sensitive: "manuelle" is a pattern
    if (manuelle)
        *manuelle = m;
    // "FA-AAAA-" has 8 characters, so its numbers have 13, as in FA-2011-00001; an empty pattern
    // gives 5.
    return m ? 15 : int(modele.size()) + 5;
}

TPrefixe::TPrefixe() {
    // Not tested for emptiness: with no row every pattern reads empty.
    LigneParametres l(QString::fromLatin1(kSqlPrefixe));
    FDurValDev = l.Entier("DF_DUR_VAL_DEV");
    FDurValBdc = l.Entier("DF_DUR_VAL_BDC");
    FLgNumFA = LongueurNumero(l.Texte("PREF_FACT"), &WSaisieManuelleFA);
    FLgNumDV = LongueurNumero(l.Texte("PREF_DEV"), &WSaisieManuelleDV);
    FLgNumAC = LongueurNumero(l.Texte("PREF_FACT_D"), &WSaisieManuelleAC);
    FLgNumAV = LongueurNumero(l.Texte("PREF_FACT_AV"), &WSaisieManuelleAV);
    FLgNumAA = LongueurNumero(l.Texte("PREF_FACT_AA"), &WSaisieManuelleAA);
    FLgNumBC = LongueurNumero(l.Texte("PREF_BDC"), &WSaisieManuelleBC);
    FLgNumCF = LongueurNumero(l.Texte("PREF_BDC_FOU"), &WSaisieManuelleCF);
    FLgNumCO = LongueurNumero(l.Texte("PREF_CONTRAT"), &WSaisieManuelleCO);
    FLibelleDevis = l.Texte("LIBELLE_DEVIS").trimmed();
    FLibelleBC = l.Texte("LIBELLE_BC").trimmed();
    FLibelleCF = l.Texte("LIBELLE_CF").trimmed();
}
