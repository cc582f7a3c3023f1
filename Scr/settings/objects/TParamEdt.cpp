/*
 * Copies the print options from one row into the fields at construction, in a single pass and with
 * a single query. The columns are taken as they are, except the bank details choice, which is
 * turned from an integer into a Boolean.
 */
#include "settings/objects/TParamEdt.h"

#include "settings/objects/LigneParametres.h"

namespace {
const char* const kSqlParamEdt =
    "SELECT BOTTOM_MARGIN, TOP_MARGIN, PRE_IMPRIME, LOGO_ENTREPRISE, BLOCK_ADRESSE, MEMBRE_CGA, INSCRIT_RCS, "
    "INSCRIT_RM, TVA_NON_APPLIC, SIRET_NAF, ART_441, IMP_VIREMENT, IMP_RIB_IBAN, ASS_PRO, IMP_ENT, "
    "IMP_ACOMPTE, IMP_RGLTHORSACPT, IMP_DATEEDITION, IMP_ARTLIBCOURT, IMPRIMANTE_PDF, UTIL_IMP_PDF, "
    "IMP_INIT_CA FROM PARAM_EDT";
} // namespace

TParamEdt::TParamEdt() {
    // Not tested for emptiness: with no row every column reads empty.
    LigneParametres l(QString::fromLatin1(kSqlParamEdt));
    // The names asked for here must also appear in the SELECT list above, so a new option needs
    // both places changed.
    FBottomMargin = l.Reel("BOTTOM_MARGIN");
    FTopMargin = l.Reel("TOP_MARGIN");
    FPreImprime = l.Flag("PRE_IMPRIME");
    FLogoEntreprise = l.Flag("LOGO_ENTREPRISE");
    FBlockAdresse = l.Flag("BLOCK_ADRESSE");
    // At creation the four company mentions always come from their own columns.
    FMembreCga = l.Flag("MEMBRE_CGA");
    FInscritRcs = l.Flag("INSCRIT_RCS");
    FInscritRm = l.Flag("INSCRIT_RM");
    FTvaNonApplic = l.Flag("TVA_NON_APPLIC");
    FSiretNaf = l.Flag("SIRET_NAF");
    FArt441 = l.Flag("ART_441");
    FImpVirement = l.Flag("IMP_VIREMENT");
    // The column is an integer code and not a "T" flag: 0 gives true, 1 or any other number gives
    // false. With no row it reads 0, hence true, which agrees with the field's initialiser.
    FImpRibIban = l.Entier("IMP_RIB_IBAN") == 0;
    FAssPro = l.Flag("ASS_PRO");
    FImpEnt = l.Flag("IMP_ENT");
    FImpAcompte = l.Flag("IMP_ACOMPTE");
    FImpRgltHorsAcpt = l.Flag("IMP_RGLTHORSACPT");
    FImpDateEdition = l.Flag("IMP_DATEEDITION");
    FImpArtLibCourt = l.Flag("IMP_ARTLIBCOURT");
    FImprimantePdf = l.Texte("IMPRIMANTE_PDF");
    FUtilImpPdf = l.Flag("UTIL_IMP_PDF");
    FImpInitCa = l.Flag("IMP_INIT_CA");
}
