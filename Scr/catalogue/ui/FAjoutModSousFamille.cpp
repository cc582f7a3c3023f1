#include "catalogue/ui/FAjoutModSousFamille.h"

#include "catalogue/core/MSousFamille.h"
#include "catalogue/ui/FAjoutModFamille.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "platform/ui/FieldBinder.h"

#include <QComboBox>
#include <QPushButton>

TFrmAjoutModSousFamille::TFrmAjoutModSousFamille(TMdSousFamille* md, int mode, QWidget* parent)
    : TFrmAjoutModSousFamille(md, mode, QString(), parent) {}

TFrmAjoutModSousFamille::TFrmAjoutModSousFamille(TMdSousFamille* md, int mode, const QString& famille,
                                                 QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Ajout / Modification sous-famille"), md->TblSousFamille,
          [md] { md->Enregistrer(); }, {QStringLiteral("CODE_FAMILLE"), QStringLiteral("CODE_SOUS_FAMILLE")},
          parent),
      md_(md), mode_(mode) {
    setObjectName(QStringLiteral("FrmAjoutModSousFamille"));
    echapFerme_ = true;
    md_->QrFamille->Close();
    md_->QrFamille->Open();
    CbFamille = new QComboBox(this);
    CbFamille->setObjectName(QStringLiteral("CbFamille"));
    CbFamille->setFixedWidth(260);
    CbFamille->setEnabled(mode_ == 1);
    FieldBinder::BindLookup(CbFamille, md_->Ds, QStringLiteral("CODE_FAMILLE"), md_->DsFamille,
                            QStringLiteral("CODE_FAMILLE"), QStringLiteral("CODE_LIB"));
    BtnAjoutFamille = new QPushButton(QStringLiteral("Ajouter une famille"), this);
    BtnAjoutFamille->setObjectName(QStringLiteral("BtnAjoutFamille"));
    BtnAjoutFamille->setAutoDefault(false);
    BtnAjoutFamille->setEnabled(mode_ == 1);
    connect(BtnAjoutFamille, &QPushButton::clicked, this, &TFrmAjoutModSousFamille::BtnAjoutFamilleClick);
    EdCodeSousFamille = new TAdvEdit(this);
    EdCodeSousFamille->setObjectName(QStringLiteral("EdCodeSousFamille"));
    EdCodeSousFamille->setMaxLength(7);
    EdCodeSousFamille->setFixedWidth(100);
    EdCodeSousFamille->setEnabled(mode_ == 1);
    FieldBinder::Bind(EdCodeSousFamille, md_->Ds, QStringLiteral("CODE_SOUS_FAMILLE"));
    EdLibelle = new TAdvEdit(this);
    EdLibelle->setObjectName(QStringLiteral("EdLibelle"));
    EdLibelle->setMaxLength(40);
    EdLibelle->setFixedWidth(320);
    FieldBinder::Bind(EdLibelle, md_->Ds, QStringLiteral("LIB_SOUS_FAM"));
    AjouterChamp(QStringLiteral("Code famille *"), CbFamille, BtnAjoutFamille);
    AjouterChamp(QStringLiteral("Code sous-famille *"), EdCodeSousFamille);
    AjouterChamp(QStringLiteral("Libellé *"), EdLibelle);
    Terminer();
    setTabOrder(CbFamille, BtnAjoutFamille);
    setTabOrder(BtnAjoutFamille, EdCodeSousFamille);
    setTabOrder(EdCodeSousFamille, EdLibelle);
    setTabOrder(EdLibelle, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    if (!famille.isEmpty() && md_->Tbl->State() == TDataSetState::dsInsert)
        md_->Tbl->FieldByName(QStringLiteral("CODE_FAMILLE")).SetAsString(famille);
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    setFixedSize(560, 230);
}

TFrmAjoutModSousFamille::~TFrmAjoutModSousFamille() {
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModSousFamille::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    (mode_ == 1 ? static_cast<QWidget*>(CbFamille) : EdLibelle)->setFocus();
}

void TFrmAjoutModSousFamille::BtnAjoutFamilleClick() {
    AjouterFamille(this);
    md_->QrFamille->Close();
    md_->QrFamille->Open();
    CbFamille->setFocus();
}
