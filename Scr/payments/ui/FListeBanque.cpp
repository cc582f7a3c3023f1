/*
 * Specialises the generic reference list for bank names: the base class provides the grid and
 * buttons, and the overrides here say what opening, adding and deleting do. All of them act on one
 * data module, which the entry window also receives, so the row begun by Creer is the one that
 * window works on.
 */
#include "payments/ui/FListeBanque.h"

#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "payments/core/MListeBanque.h"
#include "payments/ui/FAjoutModListeBanque.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

// The module is created here and passed on because the base class is constructed before md_ and
// already needs the module's Ds.
TFrmListeBanque::TFrmListeBanque(QWidget* parent) : TFrmListeBanque(new TMdListeBanque, parent) {}

TFrmListeBanque::TFrmListeBanque(TMdListeBanque* md, QWidget* parent)
    : TFrmListeReference(QStringLiteral("Liste des banques"), md->Ds,
                         {{QStringLiteral("BANQUE"), QStringLiteral("Banque"), {}, 320}}, true, parent),
      md_(md) {
    // Ownership is taken only now, since the module was created before this window could serve as
    // a parent.
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmListeBanque"));
    DBGrid1->setToolTip(
        QStringLiteral("Liste des banques - Utiliser la molette de la souris ou les boutons pour "
                       "naviguer dans la grille"));
    // A name is added or deleted, never modified.
    BtnModifier->hide();
    // Hiding the button does not disable the action's keyboard shortcut, so it is cleared
    // separately.
    ActModifier->setShortcut(QKeySequence());
    resize(520, 460);
}

void TFrmListeBanque::Ouvrir() {
    md_->Ouvrir();
}

void TFrmListeBanque::Creer() {
    // The new row is started before the window opens, because creation receives only the module
    // and no value.
    md_->Tbl->Insert();
    FormOpenerDetail::creerFicheSelect(
        TFrmAjoutModListeBanque::staticMetaObject, FrmAjoutModListeBanque.data(),
        [this] { return new TFrmAjoutModListeBanque(*md_, this); },
        [this](QDialog* d) { FrmAjoutModListeBanque = d; });
}

void TFrmListeBanque::Modifier() {
    // the double click on a list with rows
    Creer();
}

void TFrmListeBanque::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral("Confirmez-vous la suppression de cette banque ?")))
        return;
    md_->Supprimer();
}
