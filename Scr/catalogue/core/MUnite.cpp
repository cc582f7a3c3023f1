#include "catalogue/core/MUnite.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Suppressions.h"
#include "settings/core/ComposantsModule.h"

TMdUnite::TMdUnite(QObject* parent)
    : TMdReference("MdUnite", "TblUnite", QStringLiteral("SELECT * FROM UNITE ORDER BY CODE"), "UNITE",
                   "CODE", parent) {
    TblUnite = Tbl;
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
    if (Bdd::SUPP_UNITE({.CODE = Tbl->FieldByName(QStringLiteral("CODE")).AsString()}).SUPP_POSSIBLE ==
        QLatin1String("F")) {
        MessageDlgErreur(
            QStringLiteral("Cette unité est utilisé dans l'application, <B>suppression impossible</B>"));
        return false;
    }
    SupprimerLigne();
    return true;
}
