/*
 * Manages the list of expense types on top of a generic reference list. The module's table is put
 * in insert or edit before the entry window opens, so that window works on a row already prepared.
 * Types that aren't the user's own can be neither edited nor deleted from the list's actions.
 */
#include "purchases/ui/FTypeDepense.h"

#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "purchases/core/MTypeDepense.h"
#include "purchases/ui/FAjoutModTypDep.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

TFrmTypeDepense::TFrmTypeDepense(QWidget* parent) : TFrmTypeDepense(new TMdTypeDepense, parent) {}

// The base needs the module's data source before this object exists, so the public constructor
// creates the module first and passes it in. Only afterwards can the window become its parent and
// owner.
TFrmTypeDepense::TFrmTypeDepense(TMdTypeDepense* md, QWidget* parent)
    : TFrmListeReference(QStringLiteral("Dépenses"), md->Ds,
                         {{QStringLiteral("CODE_TYP_DEP"), QStringLiteral("Code"), {}, 130},
                          {QStringLiteral("LIB_TYP_DEP"), QStringLiteral("Libellé"), {}, 300}},
                         true, parent),
      md_(md) {
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmTypeDepense"));
    DBGrid1->setToolTip(QStringLiteral("Liste des types de dépenses - Utiliser la molette de la souris ou "
                                       "les boutons pour naviguer dans la grille"));
    DoubleClicSansEtat();
    resize(560, 460);
}

void TFrmTypeDepense::Ouvrir() {
    md_->Ouvrir();
}

void TFrmTypeDepense::OuvrirSaisie(bool creation) {
    FormOpenerDetail::creerFicheSelect(
        TFrmAjoutModTypDep::staticMetaObject, FrmAjoutModTypDep.data(),
        [this, creation] { return new TFrmAjoutModTypDep(*md_, creation, this); },
        [this](QDialog* d) { FrmAjoutModTypDep = d; });
}

void TFrmTypeDepense::Creer() {
    md_->Tbl->Insert();
    OuvrirSaisie(true);
}

void TFrmTypeDepense::Modifier() {
    // A shipped type keeps its label: the books and the dashboard name it.
    if (!TMdTypeDepense::TypeUtilisateur(*md_->Tbl))
        return;
    md_->Tbl->Edit();
    OuvrirSaisie(false);
}

void TFrmTypeDepense::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral("Confirmez-vous la suppression de ce type de dépense ?")))
        return;
    md_->Supprimer();
}

// This step only disables actions, never enables them. The buttons then copy the actions' state,
// so they must come last.
void TFrmTypeDepense::EtatActions() {
    if (md_->Tbl->Active() && !md_->Tbl->IsEmpty() && !TMdTypeDepense::TypeUtilisateur(*md_->Tbl))
        for (QAction* a : {ActModifier, ActSupprimer})
            a->setEnabled(false);
    BtnModifier->setEnabled(ActModifier->isEnabled());
    BtnSupprimer->setEnabled(ActSupprimer->isEnabled());
}
