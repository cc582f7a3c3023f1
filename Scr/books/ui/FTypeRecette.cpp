/*
 * Lists the revenue types and lets the user create, relabel or delete them, on top of the general
 * reference list form. The data module holds the table; the form puts it in insert or edit state,
 * then opens the entry form on that same module.
 */
#include "books/ui/FTypeRecette.h"

#include "books/core/MTypeRecette.h"
#include "books/ui/FAjoutModTypRec.h"
#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

// The module is created first because the base class needs its data source while it is being
// constructed, before md_ exists.
TFrmTypeRecette::TFrmTypeRecette(QWidget* parent) : TFrmTypeRecette(new TMdTypeRecette, parent) {}

TFrmTypeRecette::TFrmTypeRecette(TMdTypeRecette* md, QWidget* parent)
    : TFrmListeReference(QStringLiteral("Recettes"), md->Ds,
                         {{QStringLiteral("CODE_TYP_REC"), QStringLiteral("Code"), {}, 130},
                          {QStringLiteral("LIB_TYP_REC"), QStringLiteral("Libellé"), {}, 300}},
                         true, parent),
      md_(md) {
    // The module was created without a parent; from here the form deletes it.
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmTypeRecette"));
    DBGrid1->setToolTip(QStringLiteral("Liste des types de recettes - Utiliser la molette de la souris ou "
                                       "les boutons pour naviguer dans la grille"));
    DoubleClicSansEtat();
    resize(560, 460);
}

void TFrmTypeRecette::Ouvrir() {
    md_->Ouvrir();
}

// Expects the table to be in insert or edit state already, as Creer() and Modifier() leave it.
// FrmAjoutModTypRec is a QPointer, so it turns null by itself once the entry form is destroyed.
void TFrmTypeRecette::OuvrirSaisie(bool creation) {
    FormOpenerDetail::creerFicheSelect(
        TFrmAjoutModTypRec::staticMetaObject, FrmAjoutModTypRec.data(),
        [this, creation] { return new TFrmAjoutModTypRec(*md_, creation, this); },
        [this](QDialog* d) { FrmAjoutModTypRec = d; });
}

void TFrmTypeRecette::Creer() {
    md_->Tbl->Insert();
    OuvrirSaisie(true);
}

void TFrmTypeRecette::Modifier() {
    md_->Tbl->Edit();
    OuvrirSaisie(false);
}

void TFrmTypeRecette::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral("Confirmez-vous la suppression de ce type de recette ?")))
        return;
    md_->Supprimer();
}

void TFrmTypeRecette::EtatActions() {
    // A system type is neither modified nor deleted from the buttons.
    if (md_->Tbl->Active() && !md_->Tbl->IsEmpty() && !TMdTypeRecette::TypeUtilisateur(*md_->Tbl))
        for (QAction* a : {ActModifier, ActSupprimer})
            a->setEnabled(false);
    // The buttons copy the actions' state, so this must come after the test above.
    BtnModifier->setEnabled(ActModifier->isEnabled());
    BtnSupprimer->setEnabled(ActSupprimer->isEnabled());
}
