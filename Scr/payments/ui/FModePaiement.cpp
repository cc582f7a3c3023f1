#include "payments/ui/FModePaiement.h"

#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "payments/core/MModePaiement.h"
#include "payments/ui/FAjoutModPai.h"
#include "payments/ui/FCommissionBQE.h"

#include <QAction>
#include <QTableView>

TFrmModePaiement::TFrmModePaiement(QWidget* parent) : TFrmModePaiement(new TMdModePaiement, parent) {}

TFrmModePaiement::TFrmModePaiement(TMdModePaiement* md, QWidget* parent)
    : TFrmListeReference(QStringLiteral("Mode de paiement"), md->DsModPai,
                         {{QStringLiteral("CODE"), QStringLiteral("Code"), {}, 110},
                          {QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), {}, 260},
                          {QStringLiteral("PAIEMENT"), QStringLiteral("Mode de paiement"), {}, 200}},
                         true, parent),
      md_(md) {
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmModePaiement"));
    DBGrid1->setToolTip(
        QStringLiteral("Tableau des modes de paiement utilisables dans l'application - utiliser "
                       "la molette de la souris ou les boutons pour naviguer dans le tableau"));
    BtnCommission = Bouton(this, "BtnCommission", QStringLiteral("Commission bancaire"))
                        .bulle(QStringLiteral("Paramétrer les commissions bancaires"))
                        .taille(170, 34)
                        .gris();
    AjouterBouton(BtnCommission);
    // A commission belongs to a mode: the button follows "Modifier".
    BtnCommission->setEnabled(ActModifier->isEnabled());
    connect(ActModifier, &QAction::changed, this,
            [this] { BtnCommission->setEnabled(ActModifier->isEnabled()); });
    RelierGarde(BtnCommission, &QPushButton::clicked, this, &TFrmModePaiement::BtnCommissionClick);
    resize(760, 460);
}

void TFrmModePaiement::Ouvrir() {
    md_->Ouvrir();
}

void TFrmModePaiement::OuvrirSaisie(int mode) {
    FormOpenerDetail::creerFicheSelect(
        TFrmAjoutModPai::staticMetaObject, FrmAjoutModPai.data(),
        [this, mode] { return new TFrmAjoutModPai(*md_, mode, this); },
        [this](QDialog* d) { FrmAjoutModPai = d; });
}

void TFrmModePaiement::Creer() {
    md_->QrModePai->Insert();
    OuvrirSaisie(1);
}

void TFrmModePaiement::Modifier() {
    md_->QrModePai->Edit();
    OuvrirSaisie(0);
}

void TFrmModePaiement::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral("Confirmez-vous la suppression de ce mode de paiement ?")))
        return;
    md_->Supprimer();
}

void TFrmModePaiement::BtnCommissionClick() {
    if (!md_->QrModePai->Active() || md_->QrModePai->IsEmpty())
        return;
    md_->OuvrirCommission();
    FormOpenerDetail::creerFicheSelect(
        TFrmCommissionBQE::staticMetaObject, FrmCommissionBQE.data(),
        [this] { return new TFrmCommissionBQE(*md_, this); }, [this](QDialog* d) { FrmCommissionBQE = d; });
    EtatBoutons();
}
