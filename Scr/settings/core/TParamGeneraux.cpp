/*
 * Fills the general settings from the first row of PARAM_GENE_APPLI when the object is built.
 * Flags go through pgFlag, where only "T" is true, and the other columns through typed reads.
 */
#include "settings/core/TParamGeneraux.h"

#include "common/core/QrSigma.h"

namespace {
bool pgFlag(TDataSet& q, const char* col) {
    return q.FieldByName(QString::fromLatin1(col)).AsString() == "T";
}
} // namespace

TParamGeneraux::TParamGeneraux() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT * FROM PARAM_GENE_APPLI"));
    q.Open();
    // With no row every column reads empty: false flags, zero numbers, empty texts.
    if (q.IsEmpty())
        return;
    FOpeConfSupp = pgFlag(q, "OPE_CONF_SUPP");
    FAppBulleAide = pgFlag(q, "APP_BULLE_AIDE");
    FPrefCli = pgFlag(q, "PREF_CLI");
    // Uses the FPrefCli read just above, so the two lines must keep this order; with the flag off
    // the column's text is ignored.
    FPrefCliVal = FPrefCli ? q.FieldByName(QStringLiteral("PREF_CLI_VAL")).AsString() : QString();
    FPrefCliNb = q.FieldByName(QStringLiteral("PREF_CLI_NB")).AsInteger();
    FNumDepCli = q.FieldByName(QStringLiteral("NUM_DEP_CLI")).AsInteger();
    FRemFdd = pgFlag(q, "REM_FDD");
    FRemFdp = pgFlag(q, "REM_FDP");
    FReplaceFichier = pgFlag(q, "REPLACE_FICHIER");
    FSaisieReference = pgFlag(q, "SAISIE_REFERENCE");
}
