/*
 * Maintains the article families: gives a new one its defaults, checks a row before TMdReference
 * posts it, and deletes a family through a database procedure. NormaliserCalcul keeps the three
 * calculation fields consistent, with COEF_DEFAUT deciding what the other two may hold.
 */
#include "catalogue/core/MFamille.h"

#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "db/procedures/Suppressions.h"
#include "settings/core/ComposantsModule.h"

TMdFamille::TMdFamille(QObject* parent)
    : TMdReference("MdFamille", "TblFamille",
                   QStringLiteral("SELECT * FROM FAMILLE ORDER BY CODE_FAMILLE DESC"), "FAMILLE",
                   "CODE_FAMILLE", parent) {
    TblFamille = Tbl;
    Tbl->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("CODE_FAMILLE")).SetDisplayLabel(QStringLiteral("Code Famille"));
        ds.FieldByName(QStringLiteral("LIB_FAM")).SetDisplayLabel(QStringLiteral("Libellé famille"));
    };
    // COEF_DEFAUT, when still null here, takes the last branch of NormaliserCalcul, so a new
    // family starts with no default calculation.
    Tbl->OnNewRecord = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("ART_GESTION_STOCK")).SetAsString(QStringLiteral("F"));
        NormaliserCalcul(ds);
    };
}

// COEF_DEFAUT is a selector, not a rate: 0 keeps the margin entered, 1 sets MARGE_COEF to 1 and
// clears the margin, and null or 2.5 ends as mode 0, margin 0, coefficient -1. A second run
// changes nothing, since -1 falls in the last branch again.
void TMdFamille::NormaliserCalcul(TDataSet& ds) {
    TField& coef = ds.FieldByName(QStringLiteral("COEF_DEFAUT"));
    TField& mode = ds.FieldByName(QStringLiteral("MARGE_COEF"));
    TField& marge = ds.FieldByName(QStringLiteral("MARGE_DEFAUT"));
    if (!coef.IsNull() && coef.AsFloat() == 0) {
        mode.SetAsInteger(0);
        coef.SetAsFloat(0);
    } else if (!coef.IsNull() && coef.AsFloat() == 1) {
        mode.SetAsInteger(1);
        marge.SetAsFloat(0);
    } else {
        mode.SetAsInteger(0);
        marge.SetAsFloat(0);
        coef.SetAsFloat(-1);
    }
}

Controle TMdFamille::Controler(TDataSet& ds) {
    TField& code = ds.FieldByName(QStringLiteral("CODE_FAMILLE"));
    // The duplicate test precedes the required fields, hence its own guard: a blank code skips the
    // query and is refused just below.
    if (EnCreation(ds) && !code.AsString().trimmed().isEmpty() &&
        Existe(QStringLiteral("SELECT CODE_FAMILLE FROM FAMILLE WHERE CODE_FAMILLE = :CODE"),
               {{QStringLiteral("CODE"), code.AsString()}}))
        return Refus(QStringLiteral("Le code saisi existe déjà, veuillez vérifier votre saisie"), {},
                     QStringLiteral("EdCodeFamille"));
    if (auto c = ChampTexteRequis(code, {}, QStringLiteral("EdCodeFamille")))
        return c;
    return ChampTexteRequis(ds.FieldByName(QStringLiteral("LIB_FAM")), {}, QStringLiteral("EdLibelle"));
}

bool TMdFamille::ASousFamilles(const QString& famille) {
    return Existe(
        QStringLiteral("SELECT FIRST 1 CODE_SOUS_FAMILLE FROM SOUS_FAMILLE WHERE CODE_FAMILLE = :CODE"),
        {{QStringLiteral("CODE"), famille}});
}

// The procedure deletes on the server, outside the cached updates of Tbl, so the list has to be
// refreshed afterwards.
void TMdFamille::Supprimer() {
    Bdd::SUPP_FAMILLE({.FAM_CODE = Tbl->FieldByName(QStringLiteral("CODE_FAMILLE")).AsString()});
    Refreshe(*Tbl, {QStringLiteral("CODE_FAMILLE")});
}
