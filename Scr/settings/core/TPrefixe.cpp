/*
 * Loads the numbering settings from PREFIXE and derives from each document type's pattern the
 * length of its numbers and whether they are typed by hand. Building the object also sets the
 * global WSaisieManuelle switches, which belong to the program and not to one instance.
 */
#include "settings/core/TPrefixe.h"

#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"

// The length is the pattern's plus 5, or 15 for manual entry: "FA-" gives 3 + 5 = 8, an empty
// pattern 5. manuelle may be null when only the length is wanted.
int TPrefixe::LongueurNumero(const QString& modele, bool* manuelle) {
    const bool m = modele == QLatin1String("Manuelle"); // case-sensitive: "manuelle" is a pattern
    if (manuelle)
        *manuelle = m;
    return m ? 15 : int(modele.size()) + 5;
}

TPrefixe::TPrefixe() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT * FROM PREFIXE"));
    q.Open();
    // No row: every pattern reads empty.
    auto texte = [&q](const char* c) {
        return q.IsEmpty() ? QString() : q.FieldByName(QString::fromLatin1(c)).AsString();
    };
    auto entier = [&q](const char* c) {
        return q.IsEmpty() ? 0 : q.FieldByName(QString::fromLatin1(c)).AsInteger();
    };
    FDurValDev = entier("DF_DUR_VAL_DEV");
    FDurValBdc = entier("DF_DUR_VAL_BDC");
    FLgNumFA = LongueurNumero(texte("PREF_FACT"), &WSaisieManuelleFA);
    FLgNumDV = LongueurNumero(texte("PREF_DEV"), &WSaisieManuelleDV);
    FLgNumAC = LongueurNumero(texte("PREF_FACT_D"), &WSaisieManuelleAC);
    FLgNumAV = LongueurNumero(texte("PREF_FACT_AV"), &WSaisieManuelleAV);
    FLgNumAA = LongueurNumero(texte("PREF_FACT_AA"), &WSaisieManuelleAA);
    FLgNumBC = LongueurNumero(texte("PREF_BDC"), &WSaisieManuelleBC);
    FLgNumCF = LongueurNumero(texte("PREF_BDC_FOU"), &WSaisieManuelleCF);
    FLgNumCO = LongueurNumero(texte("PREF_CONTRAT"), &WSaisieManuelleCO);
    FLibelleDevis = texte("LIBELLE_DEVIS").trimmed();
    FLibelleBC = texte("LIBELLE_BC").trimmed();
    FLibelleCF = texte("LIBELLE_CF").trimmed();
}
