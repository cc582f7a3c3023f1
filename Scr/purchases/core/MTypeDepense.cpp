/*
 * Sets up the expense-type list on top of TMdReference: the constructor passes the query, the
 * table and the key, then hooks the dataset's events for captions, new-row defaults and the
 * refusal of a delete. Controler judges a row's code and label, and Supprimer deletes the current
 * row. A refused delete travels as EAbort, thrown in BeforeDelete and turned into false by
 * Supprimer.
 */
#include "purchases/core/MTypeDepense.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Suppressions.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

namespace {
const QString kSqlTypeDepense = QStringLiteral(
    "SELECT CODE_TYP_DEP, LIB_TYP_DEP, SUPP_POSS, SAISIE_ACHAT FROM TYPE_DEPENSE ORDER BY CODE_TYP_DEP");
const QString kSqlTestTypeDepense = QStringLiteral(
    "SELECT CODE_TYP_DEP FROM TYPE_DEPENSE WHERE CODE_TYP_DEP = CAST(:CODE_TYP_DEP AS VARCHAR(10))");
} // namespace

TMdTypeDepense::TMdTypeDepense(QObject* parent)
    : TMdReference("MdTypeDepense", "QrTypeDepense", kSqlTypeDepense, "TYPE_DEPENSE", "CODE_TYP_DEP",
                   parent) {
    QrTypeDepense = Tbl;
    QrTestTypeDepense = CreerRequete(this, "QrTestTypeDepense", kSqlTestTypeDepense);
    QrTypeDepense->AfterOpen = [](TDataSet& ds) {
        ds.FieldByName(QStringLiteral("CODE_TYP_DEP")).SetDisplayLabel(QStringLiteral("Code"));
        ds.FieldByName(QStringLiteral("LIB_TYP_DEP")).SetDisplayLabel(QStringLiteral("Libellé"));
    };
    QrTypeDepense->OnNewRecord = [](TDataSet& ds) {
        EcrireChamp(ds, "CODE_TYP_DEP", QString());
        EcrireChamp(ds, "LIB_TYP_DEP", QString());
        // A row created here belongs to the user, so it starts with "T", the value TypeUtilisateur
        // looks for before a delete.
        EcrireChamp(ds, "SUPP_POSS", QStringLiteral("T"));
        EcrireChamp(ds, "SAISIE_ACHAT", QStringLiteral("T"));
    };
    QrTypeDepense->BeforeDelete = [](TDataSet& ds) {
        const auto r = Bdd::SUPP_TYPE_DEP({.CODE_TYP_DEP = TexteChamp(ds, "CODE_TYP_DEP")});
        if (!TypeUtilisateur(ds) || r.SUPP_POSSIBLE == QLatin1String("F")) {
            MessageDlgErreur(QStringLiteral(
                "Ce type de recette est utilisé dans l'application, <B>suppression impossible</B>"));
            // The exception is what stops the delete; the message has been shown by then, so
            // Supprimer catches it without another word.
            throw EAbort();
        }
    };
}

bool TMdTypeDepense::TypeUtilisateur(const TDataSet& ds) {
    return TexteChamp(ds, "SUPP_POSS") == QLatin1String("T");
}

Controle TMdTypeDepense::Controler(TDataSet& ds) {
    TField& code = ds.FieldByName(QStringLiteral("CODE_TYP_DEP"));
    // Only a new row is looked up, since an existing one would find its own code and be refused.
    // The code is trimmed first, so " ACHATS " collides with "ACHATS".
    if (EnCreation(ds) &&
        Existe(kSqlTestTypeDepense, {{QStringLiteral("CODE_TYP_DEP"), code.AsString().trimmed()}}))
        return Refus(QStringLiteral("Le type de dépense saisi existe déjà, veuillez vérifier votre saisie"),
                     {}, kEdCodeTypDep);
    if (auto c = ChampTexteRequis(code, {}, kEdCodeTypDep))
        return c;
    return ChampTexteRequis(ds.FieldByName(QStringLiteral("LIB_TYP_DEP")), {}, kEdLibelleTypDep);
}

bool TMdTypeDepense::Supprimer() {
    if (!Tbl->Active() || Tbl->IsEmpty())
        return false;
    try {
        SupprimerLigne();
    } catch (const EAbort&) {
        return false;
    }
    return true;
}
