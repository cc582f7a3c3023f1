#include "catalogue/ui/FAjoutModUnite.h"

#include "catalogue/core/MUnite.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "platform/ui/FieldBinder.h"

#include <QPushButton>

TFrmAjoutModUnite::TFrmAjoutModUnite(TMdUnite* md, int mode, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Ajout / Modification d'une unité"), md->TblUnite, [md] { md->Enregistrer(); },
          {QStringLiteral("CODE")}, parent),
      md_(md), mode_(mode) {
    setObjectName(QStringLiteral("FrmAjoutModUnite"));
    EdCode = new TAdvEdit(this);
    EdCode->setObjectName(QStringLiteral("EdCode"));
    EdCode->setMaxLength(7);
    EdCode->setFixedWidth(100);
    EdCode->setEnabled(mode_ == 1);
    FieldBinder::Bind(EdCode, md_->Ds, QStringLiteral("CODE"));
    EdLibelle = new TAdvEdit(this);
    EdLibelle->setObjectName(QStringLiteral("EdLibelle"));
    EdLibelle->setMaxLength(30);
    EdLibelle->setFixedWidth(280);
    FieldBinder::Bind(EdLibelle, md_->Ds, QStringLiteral("LIBELLE"));
    AjouterChamp(QStringLiteral("Code *"), EdCode);
    AjouterChamp(QStringLiteral("Libellé *"), EdLibelle);
    Terminer();
    setTabOrder(EdCode, EdLibelle);
    setTabOrder(EdLibelle, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    const auto etat = [this] { TMdBaseFactDev::EtatBoutons(*md_->Ds, BtnEnregistrer, BtnAnnuler); };
    connect(md_->Ds, &TDataSource::stateChanged, this, etat);
    etat();
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    setFixedSize(440, 200);
}

TFrmAjoutModUnite::~TFrmAjoutModUnite() {
    md_->MontrerControle = nullptr;
    // the module may die after the buttons (a module of the window's own)
    disconnect(md_->Ds, nullptr, this, nullptr);
}

void TFrmAjoutModUnite::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    if (mode_ == 1 && md_->Tbl->State() != TDataSetState::dsInsert) {
        if (!md_->Tbl->Active())
            md_->Ouvrir();
        md_->Tbl->Insert();
    }
    (mode_ == 1 ? EdCode : EdLibelle)->setFocus();
}

bool AjouterUnite(QWidget* parent) {
    TMdUnite md;
    md.Ouvrir();
    md.Tbl->Insert();
    TFrmAjoutModUnite frm(&md, 1, parent);
    return frm.exec() == QDialog::Accepted;
}
