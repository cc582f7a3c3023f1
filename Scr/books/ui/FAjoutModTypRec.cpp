/*
 * Supplies the code and label fields of a revenue type to the generic reference window
 * TFrmSaisieReference, which is given the table, the save action and the key column. The module
 * either comes from a caller that has already prepared the row, or is the local one of
 * AjouterTypeRecette(), in which case showEvent() opens the table and inserts the row.
 */
#include "books/ui/FAjoutModTypRec.h"

#include "books/core/MTypeRecette.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FormOpener.h"

#include <QPointer>
#include <QPushButton>

TFrmAjoutModTypRec::TFrmAjoutModTypRec(TMdTypeRecette& md, bool creation, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Recettes"), md.TblTypeRecette, [&md] { md.Enregistrer(); },
          {QStringLiteral("CODE_TYP_REC")}, parent),
      md_(&md), creation_(creation) {
    setObjectName(QStringLiteral("FrmAjoutModTypRec"));
    EdCodeTypRec = new TDBAdvEdit(this);
    EdCodeTypRec->setObjectName(kEdCodeTypRec);
    EdCodeTypRec->setMaxLength(10);
    EdCodeTypRec->setFixedWidth(120);
    EdCodeTypRec->setToolTip(QStringLiteral("Saisir le code du type de recette"));
    EdCodeTypRec->SetDataField(md_->Ds, QStringLiteral("CODE_TYP_REC"));
    EdLibelleTypRec = new TDBAdvEdit(this);
    EdLibelleTypRec->setObjectName(kEdLibelleTypRec);
    EdLibelleTypRec->setMaxLength(30);
    EdLibelleTypRec->setFixedWidth(280);
    EdLibelleTypRec->setToolTip(QStringLiteral("Saisir le libellé du type de recette"));
    EdLibelleTypRec->SetDataField(md_->Ds, QStringLiteral("LIB_TYP_REC"));
    AjouterChamp(QStringLiteral("Code *"), EdCodeTypRec);
    AjouterChamp(QStringLiteral("Libellé *"), EdLibelleTypRec);
    Terminer();
    setTabOrder(EdCodeTypRec, EdLibelleTypRec);
    setTabOrder(EdLibelleTypRec, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    setFixedSize(460, 220);
}

TFrmAjoutModTypRec::~TFrmAjoutModTypRec() {
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModTypRec::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    // Opened without the list: the window inserts the new type itself.
    if (creation_ && md_->Tbl->State() != TDataSetState::dsInsert) {
        // Insert() needs an open dataset. A row already in insert skips this whole block,
        // otherwise a second one would be started over it.
        if (!md_->Tbl->Active())
            md_->Ouvrir();
        md_->Tbl->Insert();
    }
    // The code is the key, so it is locked on an existing type; the focus then goes to the label,
    // since a disabled field cannot take it.
    EdCodeTypRec->setEnabled(creation_);
    (creation_ ? EdCodeTypRec : EdLibelleTypRec)->setFocus();
}

bool AjouterTypeRecette(QWidget* parent) {
    // The module lives in this function while the window's destructor still writes to it, so the
    // window has to be destroyed before the return.
    TMdTypeRecette md;
    static QPointer<TFrmAjoutModTypRec> fenetre;
    return CreerFicheSelect(fenetre, [&] { return new TFrmAjoutModTypRec(md, true, parent); }) ==
           QDialog::Accepted;
}
