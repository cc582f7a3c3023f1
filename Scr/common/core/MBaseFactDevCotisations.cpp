// Central data module, contributions and periods: the yearly thresholds and their kind of
// turnover, training and ACRE rates, VAT thresholds, pension thresholds, paid contributions and
// initial turnover.
#include "common/core/MBaseFactDevDefinitions.h"
#include "common/core/QrSigma.h"

namespace {
void QrPeriodesNewRecord(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("VALEUR_CA")).SetAsInteger(2);
}

const DefRequeteMd kRequetesCotisations[] = {
    {"QrPeriode", "SELECT * FROM PERIODES WHERE ANNEE = :ANNEE"},
    {"QrPeriode2", "SELECT * FROM PERIODES WHERE ANNEE = :ANNEE"},
    {.nom = "QrPeriodes",
     .sql = "SELECT * FROM PERIODES ORDER BY ANNEE",
     .maj = {.table = "PERIODES",
             .cles = "ANNEE",
             .objet = "UpdPeriode",
             .enregistrement = EnregistrementLigneMd::ApresPost},
     .OnNewRecord = QrPeriodesNewRecord},
    {"QrValeurCA", "SELECT VALEUR_CA FROM PERIODES WHERE ANNEE = :ANNEE"},
    {"QrContFormPro",
     "SELECT * FROM CONT_FORM_PRO ORDER BY ANNEE",
     {.table = "CONT_FORM_PRO", .cles = "ANNEE", .enregistrement = EnregistrementLigneMd::ApresPost}},
    {"QrAccre", "SELECT * FROM ACCRE ORDER BY ANNEE"},
    {"QrSeuilsTVA", "SELECT * FROM SEUILS_TVA WHERE ANNEE = :ANNEE"},
    {"QrRetraite", "SELECT * FROM RETRAITE WHERE ANNEE = :ANNEE AND ACTIVITE = :ACTIVITE"},
    {"QrRgltCharges",
     "SELECT * FROM RGLT_CHARGES WHERE PERIODE_DU = :PERIODE_DU AND PERIODE_AU = :PERIODE_AU"},
    {"QrRechRgltChrg",
     "SELECT * FROM RGLT_CHARGES WHERE PERIODE_DU = :PERIODE_DU AND PERIODE_AU = :PERIODE_AU"},
    {"TblInitCA", "SELECT * FROM INIT_CA WHERE ANNEE = :ANNEE"},
    {"QrCalcCA", "SELECT * FROM RECETTE WHERE RC_TYP_REC = 'RECETTE' AND ID_EXERCICE = :ID_EXERCICE "
                 "AND RC_DATE >= :DATE_DEB AND RC_DATE < DATEADD(1 DAY TO CAST(:DATE_FIN AS DATE))"},
};
} // namespace

DomaineMd DomaineCotisationsMd() {
    return {kRequetesCotisations};
}
