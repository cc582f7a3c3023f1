/*
 * Sets up the entry window for one expense type on top of TFrmSaisieReference, which receives the
 * query, the save function and the key field. The creation_ flag decides the rest: whether
 * showEvent inserts a row and whether the code can be typed.
 */
#include "purchases/ui/FAjoutModTypDep.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FormOpener.h"
#include "purchases/core/MTypeDepense.h"

#include <QPointer>
#include <QPushButton>

TFrmAjoutModTypDep::TFrmAjoutModTypDep(TMdTypeDepense& md, bool creation, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Dépenses"), md.QrTypeDepense, [&md] { md.Enregistrer(); },
          {QStringLiteral("CODE_TYP_DEP")}, parent),
      md_(&md), creation_(creation) {
    setObjectName(QStringLiteral("FrmAjoutModTypDep"));
    EdCodeTypDep = new TDBAdvEdit(this);
    EdCodeTypDep->setObjectName(kEdCodeTypDep);
    EdCodeTypDep->setMaxLength(10);
    EdCodeTypDep->setFixedWidth(120);
    EdCodeTypDep->setToolTip(QStringLiteral("Saisir le code du type de dépense"));
    EdCodeTypDep->SetDataField(md_->Ds, QStringLiteral("CODE_TYP_DEP"));
    EdLibelleTypDep = new TDBAdvEdit(this);
    EdLibelleTypDep->setObjectName(kEdLibelleTypDep);
    EdLibelleTypDep->setMaxLength(30);
    EdLibelleTypDep->setFixedWidth(280);
    EdLibelleTypDep->setToolTip(QStringLiteral("Saisir le libellé du type de dépense"));
    EdLibelleTypDep->SetDataField(md_->Ds, QStringLiteral("LIB_TYP_DEP"));
    AjouterChamp(QStringLiteral("Code *"), EdCodeTypDep);
    AjouterChamp(QStringLiteral("Libellé *"), EdLibelleTypDep);
    Terminer();
    setTabOrder(EdCodeTypDep, EdLibelleTypDep);
    setTabOrder(EdLibelleTypDep, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    setFixedSize(460, 220);
}

TFrmAjoutModTypDep::~TFrmAjoutModTypDep() {
    // The module may outlive the window, and its callback captures this window, so it is cleared
    // here.
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModTypDep::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    // Opened without the list: the window inserts the new type itself.
    if (creation_ && md_->Tbl->State() != TDataSetState::dsInsert) {
        // A module of its own starts with its table closed, and a row can be inserted only into an
        // open one. When the list has already started the insert, the test above avoids a second
        // one.
        if (!md_->Tbl->Active())
            md_->Ouvrir();
        md_->Tbl->Insert();
    }
    // The code is the key of the row, so it is locked for an existing type and the focus goes to
    // the label instead.
    EdCodeTypDep->setEnabled(creation_);
    (creation_ ? EdCodeTypDep : EdLibelleTypDep)->setFocus();
}

bool AjouterTypeDepense(QWidget* parent) {
    TMdTypeDepense md;
    static QPointer<TFrmAjoutModTypDep> fenetre;
    return CreerFicheSelect(fenetre, [&] { return new TFrmAjoutModTypDep(md, true, parent); }) ==
           QDialog::Accepted;
}
