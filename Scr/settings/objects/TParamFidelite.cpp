/*
 * Fills the loyalty settings from one query: the constructor runs the fixed SELECT through
 * LigneParametres, then copies the row column by column into the members. Each name given to a
 * getter has to be spelt as in the SELECT.
 */
#include "settings/objects/TParamFidelite.h"

#include "settings/objects/LigneParametres.h"

namespace {
// The rule-2 application column is spelt FIG_, every other one FID_.
const char* const kSqlParamFidelite =
    "SELECT FID_ACTIF_1, FID_DATE_DEBUT_1, FID_NB_POINTS_1, FID_MONTANT_1, FID_NB_TOT_POINTS_1, "
    "FID_MODE_CALC_1, FID_REMISE_1, FID_RG_CALCUL_1, FID_ACTIF_2, FID_DATE_DEBUT_2, FID_NB_FACTURES_2, "
    "FID_MODE_CALC_2, FID_REMISE_2, FIG_RG_CALCUL_2, FID_RG_ARRONDI_SUP_1, FID_VALIDE_1, FID_VALIDE_2 "
    "FROM PARAM_FIDELITE";
} // namespace

TParamFidelite::TParamFidelite() {
    LigneParametres l(QString::fromLatin1(kSqlParamFidelite));
    // Leaving here keeps the initialisers of the header. Reading on without a row would replace
    // the -1 of FFidModeCalc1 and FFidRgCalcul1 and the true of FFidRgArrondiSup1 with empty
    // values.
    if (l.Vide())
        return; // the values of an empty table
    FFidActif1 = l.Flag("FID_ACTIF_1");
    FFidDateDebut1 = l.DateHeure("FID_DATE_DEBUT_1");
    FFidNbPoints1 = l.Entier("FID_NB_POINTS_1");
    FFidMontant1 = l.Reel("FID_MONTANT_1");
    FFidNbTotPoints1 = l.Entier("FID_NB_TOT_POINTS_1");
    FFidModeCalc1 = l.Entier("FID_MODE_CALC_1");
    FFidRemise1 = l.Reel("FID_REMISE_1");
    FFidRgCalcul1 = l.Entier("FID_RG_CALCUL_1");
    FFidActif2 = l.Flag("FID_ACTIF_2");
    FFidDateDebut2 = l.DateHeure("FID_DATE_DEBUT_2");
    FFidNbFactures2 = l.Entier("FID_NB_FACTURES_2");
    FFidModeCalc2 = l.Entier("FID_MODE_CALC_2");
    FFidRemise2 = l.Reel("FID_REMISE_2");
    FFidRgCalcul2 = l.Entier("FIG_RG_CALCUL_2");
    FFidRgArrondiSup1 = l.Flag("FID_RG_ARRONDI_SUP_1");
    FFidValide1 = l.Entier("FID_VALIDE_1");
    FFidValide2 = l.Entier("FID_VALIDE_2");
}
