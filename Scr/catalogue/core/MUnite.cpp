#include "catalogue/core/MUnite.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "settings/core/ComposantsModule.h"

TMdUnite::TMdUnite(QObject* parent)
    : TMdReference("MdUnite", "TblUnite", QStringLiteral("SELECT * FROM UNITE ORDER BY CODE"), "UNITE",
                   "CODE", parent) {
    TblUnite = Tbl;
    SpSuppUnite = CreerProcedure(this, "SpSuppUnite", "SUPP_UNITE");
}

Controle TMdUnite::Controler(TDataSet& ds) {
    if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("CODE")), {}, QStringLiteral("EdCode")))
        return c;
    if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("LIBELLE")), {}, QStringLiteral("EdLibelle")))
        return c;
    if (EnCreation(ds) &&
        Existe(QStringLiteral("SELECT CODE FROM UNITE WHERE UPPER(CODE) = UPPER(CAST(:CODE AS VARCHAR(7)))"),
               {{QStringLiteral("CODE"), ds.FieldByName(QStringLiteral("CODE")).AsString().toUpper()}}))
        return Refus(QStringLiteral("Une unité avec un code identique a déjà été paramétrée,<B> création "
                                    "impossible, veuillez vérifier votre saisie</B>"),
                     {}, QStringLiteral("EdCode"));
    return std::nullopt;
}

bool TMdUnite::Supprimer() {
    if (!Tbl->Active() || Tbl->IsEmpty())
        return false;
    SpSuppUnite->ParamByName(QStringLiteral("CODE"))
        .SetAsString(Tbl->FieldByName(QStringLiteral("CODE")).AsString());
    SpSuppUnite->ExecProc();
    if (SpSuppUnite->ParamByName(QStringLiteral("SUPP_POSSIBLE")).AsString() == QLatin1String("F")) {
        MessageDlgErreur(
            QStringLiteral("Cette unité est utilisé dans l'application, <B>suppression impossible</B>"));
        return false;
    }
    SupprimerLigne();
    return true;
}
