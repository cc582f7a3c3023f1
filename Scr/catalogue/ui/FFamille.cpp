#include "catalogue/ui/FFamille.h"

#include "catalogue/core/MFamille.h"
#include "catalogue/ui/FAjoutModFamille.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"

TFrmFamille::TFrmFamille(QWidget* parent) : TFrmFamille(new TMdFamille, parent) {}

TFrmFamille::TFrmFamille(TMdFamille* md, QWidget* parent)
    : TFrmListeModule(
          QStringLiteral("Famille"), md,
          {{QStringLiteral("CODE_FAMILLE"), QStringLiteral("Famille"), Qt::AlignLeft, 120},
           {QStringLiteral("LIB_FAM"), QStringLiteral("Libellé"), Qt::AlignLeft, 300}},
          false, TFrmAjoutModFamille::staticMetaObject,
          [md](int mode) { return new TFrmAjoutModFamille(md, mode); }, parent),
      md_(md) {
    setObjectName(QStringLiteral("FrmFamille"));
}

void TFrmFamille::Supprimer() {
    if (!ConfirmerSuppression(
            QStringLiteral("Confirmez-vous la suppression de la famille sélectionnée dans le tableau ?")))
        return;
    if (TMdFamille::ASousFamilles(md_->Tbl->FieldByName(QStringLiteral("CODE_FAMILLE")).AsString()) &&
        !MessageDlgInfoAsk(
            QStringLiteral("Des sous-familles rattachées à cette famille existent, confirmez-vous "
                           "la suppression de la famille et des sous-familles rattachées ?"),
            QString())) {
        MessageDlgInfo(QStringLiteral("Suppression abandonnée"));
        return;
    }
    md_->Supprimer();
}
