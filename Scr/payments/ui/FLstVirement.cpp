#include "payments/ui/FLstVirement.h"

#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "payments/core/MVirement.h"
#include "payments/ui/FVirement.h"

#include <QTableView>

TFrmLstVirement::TFrmLstVirement(QWidget* parent) : TFrmLstVirement(new TMdVirement, parent) {}

TFrmLstVirement::TFrmLstVirement(TMdVirement* md, QWidget* parent)
    : TFrmListeReference(QStringLiteral("Liste des virements entre vos comptes"), md->Ds,
                         {{QStringLiteral("ID_VIREMENT"), QStringLiteral("N°"), {}, 50},
                          {QStringLiteral("DATE_VIR"), QStringLiteral("Date virement"), {}, 110},
                          {QStringLiteral("RBA_NOM_DEB"), QStringLiteral("Compte débiteur"), {}, 140},
                          {QStringLiteral("RBA_NOM_CRED"), QStringLiteral("Compte créditeur"), {}, 140},
                          {QStringLiteral("VIR_NATURE"), QStringLiteral("Nature"), {}, 260},
                          {QStringLiteral("VIR_MONTANT"), QStringLiteral("Montant"), {}, 110}},
                         true, parent),
      md_(md) {
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmLstVirement"));
    DBGrid1->setToolTip(
        QStringLiteral("Liste des virements entre vos comptes - Utiliser la molette de la souris "
                       "ou les boutons pour naviguer dans la grille"));
    resize(860, 480);
}

void TFrmLstVirement::Ouvrir() {
    md_->Ouvrir();
}

void TFrmLstVirement::OuvrirVirement(bool creation) {
    FormOpenerDetail::creerFicheSelect(
        TFrmVirement::staticMetaObject, FrmVirement.data(),
        [this, creation] { return new TFrmVirement(*md_, creation, this); },
        [this](QDialog* d) { FrmVirement = d; });
}

void TFrmLstVirement::Creer() {
    md_->TblVirement->Insert();
    OuvrirVirement(true);
}

void TFrmLstVirement::Modifier() {
    md_->TblVirement->Edit();
    OuvrirVirement(false);
}

void TFrmLstVirement::Supprimer() {
    if (!ConfirmerSuppression(
            QStringLiteral("Confirmez-vous la suppression du virement sélectionné dans le tableau ?")))
        return;
    md_->Supprimer();
}
