/*
 * Lists the treasury posts and opens the card on the current one. List and card share one module:
 * a row is first put in insert or edit, then OuvrirFiche shows the card on it.
 */
#include "payments/ui/FBanque.h"

#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "payments/core/MBanque.h"
#include "payments/ui/FAjoutModBanque.h"

#include <QTableView>

TFrmBanque::TFrmBanque(QWidget* parent) : TFrmBanque(new TMdBanque, parent) {}

TFrmBanque::TFrmBanque(TMdBanque* md, QWidget* parent)
    : TFrmListeReference(
          QStringLiteral("Postes de trésorerie / banques"), md->Ds,
          {{QStringLiteral("RBA_NOM"), QStringLiteral("Code"), {}, 140},
           {QStringLiteral("RBA_LIB"), QStringLiteral("Libellé"), {}, 481},
           {QStringLiteral("RBA_DEFAUT"), QStringLiteral("Défaut"), {}, 71, QStringLiteral("T")}},
          true, parent),
      md_(md) {
    // The window becomes the module's parent and deletes it, which is why the public constructor
    // can pass a bare new.
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmBanque"));
    DBGrid1->setToolTip(
        QStringLiteral("Liste des banques - Utiliser la molette de la souris ou les boutons pour "
                       "naviguer dans la grille"));
    resize(760, 460);
}

void TFrmBanque::Ouvrir() {
    md_->Ouvrir();
}

void TFrmBanque::OuvrirFiche() {
    // The card is remembered in FrmAjoutModBanque through the last callback.
    FormOpenerDetail::creerFicheSelect(
        TFrmAjoutModBanque::staticMetaObject, FrmAjoutModBanque.data(),
        [this] { return new TFrmAjoutModBanque(*md_, this); }, [this](QDialog* d) { FrmAjoutModBanque = d; });
}

void TFrmBanque::Creer() {
    // Must come before the card, which reads the insert state when shown.
    md_->TblBanque->Insert();
    OuvrirFiche();
}

void TFrmBanque::Modifier() {
    md_->TblBanque->Edit();
    OuvrirFiche();
}

void TFrmBanque::Supprimer() {
    // A refusal leaves before the module is touched.
    if (!ConfirmerSuppression(QStringLiteral("Confirmez-vous la suppression de ce poste de trésorerie ?")))
        return;
    md_->Supprimer();
}
