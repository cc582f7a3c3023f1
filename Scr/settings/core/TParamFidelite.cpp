/*
 * Loads the settings of PARAM_FIDELITE into the object's fields once, when it is built. Two small
 * lambdas share the query and do the column reads.
 */
#include "settings/core/TParamFidelite.h"

#include "common/core/QrSigma.h"

TParamFidelite::TParamFidelite() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT * FROM PARAM_FIDELITE"));
    q.Open();
    // With no row the fields keep the values they had before this body ran.
    if (q.IsEmpty())
        return;
    // The return type is spelled out because the lambda would otherwise return a copy of the field
    // instead of a reference to it.
    auto f = [&q](const char* c) -> TField& { return q.FieldByName(QString::fromLatin1(c)); };
    // Only an exact "T" is true; "t", "F" and an empty text are false.
    auto flag = [&f](const char* c) { return f(c).AsString() == QLatin1String("T"); };
    FFidActif1 = flag("FID_ACTIF_1");
    FFidDateDebut1 = f("FID_DATE_DEBUT_1").AsDateTime();
    FFidNbPoints1 = f("FID_NB_POINTS_1").AsInteger();
    FFidMontant1 = f("FID_MONTANT_1").AsFloat();
    FFidNbTotPoints1 = f("FID_NB_TOT_POINTS_1").AsInteger();
    FFidModeCalc1 = f("FID_MODE_CALC_1").AsInteger();
    FFidRemise1 = f("FID_REMISE_1").AsFloat();
    FFidRgCalcul1 = f("FID_RG_CALCUL_1").AsInteger();
    FFidActif2 = flag("FID_ACTIF_2");
    FFidDateDebut2 = f("FID_DATE_DEBUT_2").AsDateTime();
    FFidNbFactures2 = f("FID_NB_FACTURES_2").AsInteger();
    FFidModeCalc2 = f("FID_MODE_CALC_2").AsInteger();
    FFidRemise2 = f("FID_REMISE_2").AsFloat();
    FFidRgCalcul2 = f("FIG_RG_CALCUL_2").AsInteger();
    FFidRgArrondiSup1 = flag("FID_RG_ARRONDI_SUP_1");
    FFidValide1 = f("FID_VALIDE_1").AsInteger();
    FFidValide2 = f("FID_VALIDE_2").AsInteger();
}
