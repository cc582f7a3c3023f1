/*
 * Maintains the sub-families, each identified by its family and its code together. The base module
 * posts and writes the rows, addressing them by both key columns, and calls Controler beforehand.
 * A second query supplies the families from which the editor picks the parent.
 */
#include "catalogue/core/MSousFamille.h"

#include "common/core/QrSigma.h"
#include "settings/core/ComposantsModule.h"

TMdSousFamille::TMdSousFamille(QObject* parent)
    : TMdReference("MdSousFamille", "TblSousFamille",
                   QStringLiteral("SELECT * FROM SOUS_FAMILLE ORDER BY CODE_FAMILLE, CODE_SOUS_FAMILLE DESC"),
                   "SOUS_FAMILLE", "CODE_FAMILLE;CODE_SOUS_FAMILLE", parent) {
    TblSousFamille = Tbl;
    // COALESCE is needed because joining a null to a text gives null in SQL: family "A" without a
    // label still shows as "A - ".
    QrFamille =
        CreerRequete(this, "QrFamille",
                     QStringLiteral("SELECT CODE_FAMILLE, LIB_FAM, CODE_FAMILLE || ' - ' || "
                                    "COALESCE(LIB_FAM, '') AS CODE_LIB FROM FAMILLE ORDER BY CODE_FAMILLE"));
    DsFamille = CreerSource(this, "DsFamille", QrFamille);
    Tbl->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("CODE_FAMILLE")).SetDisplayLabel(QStringLiteral("Code famille"));
        ds.FieldByName(QStringLiteral("CODE_SOUS_FAMILLE"))
            .SetDisplayLabel(QStringLiteral("Code sous-famille"));
        ds.FieldByName(QStringLiteral("LIB_SOUS_FAM"))
            .SetDisplayLabel(QStringLiteral("Libellé sous-famille"));
    };
}

Controle TMdSousFamille::Controler(TDataSet& ds) {
    TField& famille = ds.FieldByName(QStringLiteral("CODE_FAMILLE"));
    TField& code = ds.FieldByName(QStringLiteral("CODE_SOUS_FAMILLE"));
    // A code has to be new only within its family: "12" under family B passes when just family A
    // has a "12". A blank code skips the query and is left to the required-field checks.
    if (EnCreation(ds) && !code.AsString().trimmed().isEmpty() &&
        Existe(QStringLiteral(
                   "SELECT CODE_SOUS_FAMILLE FROM SOUS_FAMILLE WHERE CODE_FAMILLE IS NOT DISTINCT FROM "
                   ":FAMILLE AND CODE_SOUS_FAMILLE = :CODE"),
               {{QStringLiteral("FAMILLE"), famille.AsString()}, {QStringLiteral("CODE"), code.AsString()}}))
        return Refus(QStringLiteral("Le code saisi existe déjà, veuillez vérifier votre saisie"), {},
                     QStringLiteral("EdCodeSousFamille"));
    // The family is checked before the code, so when both are missing the user is taken to
    // CbFamille first.
    if (auto c = ChampTexteRequis(famille, {}, QStringLiteral("CbFamille")))
        return c;
    if (auto c = ChampTexteRequis(code, {}, QStringLiteral("EdCodeSousFamille")))
        return c;
    return ChampTexteRequis(ds.FieldByName(QStringLiteral("LIB_SOUS_FAM")), {}, QStringLiteral("EdLibelle"));
}
