#include "catalogue/ui/FSousFamille.h"

#include "catalogue/core/MSousFamille.h"
#include "catalogue/ui/FAjoutModSousFamille.h"
#include "common/core/QrSigma.h"

TFrmSousFamille::TFrmSousFamille(QWidget* parent) : TFrmSousFamille(new TMdSousFamille, parent) {}

TFrmSousFamille::TFrmSousFamille(TMdSousFamille* md, QWidget* parent)
    : TFrmListeModule(
          QStringLiteral("Sous-Famille"), md,
          {{QStringLiteral("CODE_FAMILLE"), QStringLiteral("Famille"), Qt::AlignLeft, 110},
           {QStringLiteral("CODE_SOUS_FAMILLE"), QStringLiteral("Sous-Famille"), Qt::AlignLeft, 120},
           {QStringLiteral("LIB_SOUS_FAM"), QStringLiteral("Libellé"), Qt::AlignLeft, 280}},
          false, TFrmAjoutModSousFamille::staticMetaObject,
          [md](int mode) { return new TFrmAjoutModSousFamille(md, mode); }, parent),
      md_(md) {
    setObjectName(QStringLiteral("FrmSousFamille"));
}

void TFrmSousFamille::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral(
            "Confirmez-vous la suppression de la sous-famille sélectionnée dans le tableau ?")))
        return;
    md_->SupprimerLigne();
}
