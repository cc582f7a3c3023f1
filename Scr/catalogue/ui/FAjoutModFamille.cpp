#include "catalogue/ui/FAjoutModFamille.h"

#include "catalogue/core/MFamille.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "platform/ui/FieldBinder.h"

#include <QCheckBox>
#include <QPushButton>

TFrmAjoutModFamille::TFrmAjoutModFamille(TMdFamille* md, int mode, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Ajout / Modification d'une famille"), md->TblFamille, [md] { md->Enregistrer(); },
          {QStringLiteral("CODE_FAMILLE")}, parent),
      md_(md), mode_(mode) {
    setObjectName(QStringLiteral("FrmAjoutModFamille"));
    echapFerme_ = true;
    EdCodeFamille = new TAdvEdit(this);
    EdCodeFamille->setObjectName(QStringLiteral("EdCodeFamille"));
    EdCodeFamille->setMaxLength(7);
    EdCodeFamille->setFixedWidth(100);
    EdCodeFamille->setEnabled(mode_ == 1);
    FieldBinder::Bind(EdCodeFamille, md_->Ds, QStringLiteral("CODE_FAMILLE"));
    EdLibelle = new TAdvEdit(this);
    EdLibelle->setObjectName(QStringLiteral("EdLibelle"));
    EdLibelle->setMaxLength(40);
    EdLibelle->setFixedWidth(320);
    FieldBinder::Bind(EdLibelle, md_->Ds, QStringLiteral("LIB_FAM"));
    CbxGestionStock = new QCheckBox(QStringLiteral("Gestion de stock"), this);
    CbxGestionStock->setObjectName(QStringLiteral("CbxGestionStock"));
    FieldBinder::Bind(CbxGestionStock, md_->Ds, QStringLiteral("ART_GESTION_STOCK"));
    AjouterChamp(QStringLiteral("Code famille *"), EdCodeFamille);
    AjouterChamp(QStringLiteral("Libellé *"), EdLibelle);
    AjouterChamp(QString(), CbxGestionStock);
    Terminer();
    setTabOrder(EdCodeFamille, EdLibelle);
    setTabOrder(EdLibelle, CbxGestionStock);
    setTabOrder(CbxGestionStock, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    // No control shows the default calculation mode: it is left in one of its three forms.
    const TDataSetState etat = md_->Tbl->State();
    if (etat == TDataSetState::dsInsert || etat == TDataSetState::dsEdit)
        TMdFamille::NormaliserCalcul(*md_->Tbl);
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    setFixedSize(480, 230);
}

TFrmAjoutModFamille::~TFrmAjoutModFamille() {
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModFamille::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    (mode_ == 1 ? EdCodeFamille : EdLibelle)->setFocus();
}

bool AjouterFamille(QWidget* parent) {
    TMdFamille md;
    md.Ouvrir();
    md.Tbl->Insert();
    TFrmAjoutModFamille frm(&md, 1, parent);
    return frm.exec() == QDialog::Accepted;
}
