#include "payments/ui/FBordereau.h"

#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "payments/core/MBordereau.h"
#include "payments/ui/FBordereauDet.h"

#include <QTableView>

TFrmBordereau::TFrmBordereau(QWidget* parent) : TFrmBordereau(new TMdBordereau, parent) {}

TFrmBordereau::TFrmBordereau(TMdBordereau* md, QWidget* parent)
    : TFrmListeReference(QStringLiteral("Bordereaux de remise de chèques"), md->Ds,
                         {{QStringLiteral("ID"), QStringLiteral("N°"), {}, 60},
                          {QStringLiteral("DATE_REMISE"), QStringLiteral("Date Remise"), {}, 100},
                          {QStringLiteral("RBA_CODE"), QStringLiteral("Banque"), {}, 120},
                          {QStringLiteral("RBA_DOMICI"), QStringLiteral("Domiciliation"), {}, 240},
                          {QStringLiteral("NBR_CHEQUE"), QStringLiteral("Nombre Chèques"), {}, 120},
                          {QStringLiteral("MNT_REMISE"), QStringLiteral("Montant Remise"), {}, 130}},
                         true, parent),
      md_(md) {
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmBordereau"));
    DBGrid1->setToolTip(
        QStringLiteral("Liste des bordereaux de remise de chèques - Utiliser la molette de la "
                       "souris ou les boutons pour naviguer dans la grille"));
    resize(820, 480);
}

void TFrmBordereau::Ouvrir() {
    md_->Ouvrir();
}

void TFrmBordereau::OuvrirBordereau(bool creation) {
    FormOpenerDetail::creerFicheSelect(
        TFrmBordereauDet::staticMetaObject, FrmBordereauDet.data(),
        [this, creation] { return new TFrmBordereauDet(*md_, creation, this); },
        [this](QDialog* d) { FrmBordereauDet = d; });
}

void TFrmBordereau::Creer() {
    md_->TblBordereau->Insert();
    OuvrirBordereau(true);
}

void TFrmBordereau::Modifier() {
    md_->TblBordereau->Edit();
    OuvrirBordereau(false);
}

void TFrmBordereau::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral(
            "Confirmez-vous la suppression du bordereau de remise de chèques sélectionné dans le tableau ?")))
        return;
    md_->Supprimer();
}
