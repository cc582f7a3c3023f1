/*
 * Backs the entry of revenue types with a query on TYPE_RECETTE, defaults for a new row and checks
 * on its fields. Deletion is guarded in two places that work together: the BeforeDelete handler
 * shows the reason and throws EAbort, and Supprimer turns that into a plain false for its caller.
 * SUPP_POSS decides whether a row may go at all.
 */
#include "books/core/MTypeRecette.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Suppressions.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

namespace {
const QString kSqlTypeRecette =
    QStringLiteral("SELECT CODE_TYP_REC, LIB_TYP_REC, SUPP_POSS FROM TYPE_RECETTE ORDER BY CODE_TYP_REC");
const QString kSqlTestTypeRecette = QStringLiteral(
    "SELECT CODE_TYP_REC FROM TYPE_RECETTE WHERE CODE_TYP_REC = CAST(:CODE_TYP_REC AS VARCHAR(10))");
} // namespace

TMdTypeRecette::TMdTypeRecette(QObject* parent)
    : TMdReference("MdTypeRecette", "TblTypeRecette", kSqlTypeRecette, "TYPE_RECETTE", "CODE_TYP_REC",
                   parent) {
    TblTypeRecette = Tbl;
    QrTestTypeRecette = CreerRequete(this, "QrTestTypeRecette", kSqlTestTypeRecette);
    TblTypeRecette->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("CODE_TYP_REC")).SetDisplayLabel(QStringLiteral("Code"));
        ds.FieldByName(QStringLiteral("LIB_TYP_REC")).SetDisplayLabel(QStringLiteral("Libellé"));
    };
    // A new row starts as a user's type ("T"), so it can be deleted later; code and label start
    // blank and Controler refuses them until filled.
    TblTypeRecette->OnNewRecord = [](TDataSet& ds) {
        EcrireChamp(ds, "CODE_TYP_REC", QString());
        EcrireChamp(ds, "LIB_TYP_REC", QString());
        EcrireChamp(ds, "SUPP_POSS", QStringLiteral("T"));
    };
    TblTypeRecette->BeforeDelete = [](TDataSet& ds) {
        // The one rule for the buttons and for this guard: only a user's type may go.
        if (!TypeUtilisateur(ds)) {
            MessageDlgErreur(QStringLiteral("Suppression de ce code interdite"));
            throw EAbort();
        }
        // Asked only once the type is known to be the user's; an answer of "F" stops the deletion
        // before the row is touched.
        const auto r = Bdd::SUPP_TYPE_REC({.CODE_TYP_REC = TexteChamp(ds, "CODE_TYP_REC")});
        if (r.SUPP_POSSIBLE == QLatin1String("F")) {
            MessageDlgErreur(QStringLiteral(
                "Ce type de recette est utilisé dans l'application, <B>suppression impossible</B>"));
            throw EAbort();
        }
    };
}

bool TMdTypeRecette::TypeUtilisateur(const TDataSet& ds) {
    return TexteChamp(ds, "SUPP_POSS") == QLatin1String("T");
}

// The duplicate test runs only on a new row, since an existing one would find its own code in the
// table. The first refusal found is returned, with the component to focus.
Controle TMdTypeRecette::Controler(TDataSet& ds) {
    TField& code = ds.FieldByName(QStringLiteral("CODE_TYP_REC"));
    if (EnCreation(ds) && Existe(kSqlTestTypeRecette, {{QStringLiteral("CODE_TYP_REC"), code.AsString()}}))
        return Refus(QStringLiteral("Le type de recette saisi existe déjà, veuillez vérifier votre saisie"),
                     {}, kEdCodeTypRec);
    if (auto c = ChampTexteRequis(code, {}, kEdCodeTypRec))
        return c;
    return ChampTexteRequis(ds.FieldByName(QStringLiteral("LIB_TYP_REC")), {}, kEdLibelleTypRec);
}

bool TMdTypeRecette::Supprimer() {
    if (!Tbl->Active() || Tbl->IsEmpty())
        return false;
    // Only EAbort, already explained to the user by BeforeDelete, becomes false; another
    // exception, such as a database error, goes on to the caller.
    try {
        SupprimerLigne();
    } catch (const EAbort&) {
        return false;
    }
    return true;
}
