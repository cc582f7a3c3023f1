#include "catalogue/ui/FUnite.h"

#include "catalogue/core/MUnite.h"
#include "catalogue/ui/FAjoutModUnite.h"
#include "common/core/QrSigma.h"

TFrmUnite::TFrmUnite(QWidget* parent) : TFrmUnite(new TMdUnite, parent) {}

TFrmUnite::TFrmUnite(TMdUnite* md, QWidget* parent)
    : TFrmListeModule(
          QStringLiteral("Unités"), md,
          {{QStringLiteral("CODE"), QStringLiteral("Unité"), Qt::AlignLeft, 120},
           {QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), Qt::AlignLeft, 300}},
          true, TFrmAjoutModUnite::staticMetaObject,
          [md](int mode) { return new TFrmAjoutModUnite(md, mode); }, parent),
      md_(md) {
    setObjectName(QStringLiteral("FrmUnite"));
}

void TFrmUnite::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral("Confirmez-vous la suppression de cette unité ?")))
        return;
    md_->Supprimer();
}
