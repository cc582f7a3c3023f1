#include "purchases/ui/FCatJur.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/RadioGroup.h"
#include "platform/ui/FieldBinder.h"
#include "purchases/core/MCatJur.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

TFrmCatJur::TFrmCatJur(QWidget* parent) : TFrmCatJur(new TMdCatJur, parent) {}

TFrmCatJur::TFrmCatJur(TMdCatJur* md, QWidget* parent)
    : TFrmListeModule(
          QStringLiteral("Catégorie Juridique"), md,
          {{QStringLiteral("CODE_CIV"), QStringLiteral("Code"), Qt::AlignLeft, 100},
           {QStringLiteral("LIB_CIV"), QStringLiteral("Libellé"), Qt::AlignLeft, 320}},
          true, TFrmAjoutModCatJur::staticMetaObject,
          [md](int mode) { return new TFrmAjoutModCatJur(md, mode); }, parent),
      md_(md) {
    setObjectName(QStringLiteral("FrmCatJur"));
}

void TFrmCatJur::EtatActions() {
    // A category shipped with the database stays.
    const bool possible = md_->TblCatJur->Active() && !md_->TblCatJur->IsEmpty() &&
                          TexteChamp(*md_->TblCatJur, "SUPP_POSS") == QLatin1String("T");
    BtnSupprimer->setEnabled(possible);
    ActSupprimer->setEnabled(possible);
}

void TFrmCatJur::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral(
            "Confirmez-vous la suppression de la catégorie juridique sélectionnée dans le tableau ?")))
        return;
    md_->Supprimer();
}

TFrmAjoutModCatJur::TFrmAjoutModCatJur(TMdCatJur* md, int mode, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Catégorie Juridique"), md->TblCatJur, [this] { enregistrer(); },
          {QStringLiteral("CODE_CIV")}, parent),
      md_(md), mode_(mode) {
    setObjectName(QStringLiteral("FrmAjoutModCatJur"));
    echapFerme_ = true;
    EdCodeCiv = new TAdvEdit(this);
    EdCodeCiv->setObjectName(kEdCodeCiv);
    EdCodeCiv->setMaxLength(5);
    EdCodeCiv->setFixedWidth(90);
    FieldBinder::Bind(EdCodeCiv, md_->Ds, QStringLiteral("CODE_CIV"));
    EdLibCiv = new TAdvEdit(this);
    EdLibCiv->setObjectName(kEdLibCiv);
    EdLibCiv->setMaxLength(30);
    EdLibCiv->setFixedWidth(300);
    FieldBinder::Bind(EdLibCiv, md_->Ds, QStringLiteral("LIB_CIV"));
    RgCivPro =
        new TRadioGroup(QStringLiteral("RgCivPro"),
                        QStringLiteral("Soumise à l'indemnité forfaitaire en cas de retard de  paiement"),
                        {QStringLiteral("Oui"), QStringLiteral("Non")}, this, 2);
    ChkFidelite =
        ControlesLies::caseLiee(this, "ChkFidelite", QStringLiteral("Eligible au programme fidélité client"),
                                md_->Ds, "PRG_FIDELITE");
    AjouterChamp(QStringLiteral("Code *"), EdCodeCiv);
    AjouterChamp(QStringLiteral("Libellé *"), EdLibCiv);
    AjouterChamp(QString(), RgCivPro);
    AjouterChamp(QString(), ChkFidelite);
    Terminer();
    connect(RgCivPro, &TRadioGroup::Click, this, [this](int i) {
        TDataSet& ds = *md_->TblCatJur;
        if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert)
            ds.Edit();
        EcrireChamp(ds, "CIV_PRO", i);
    });
    QWidget* ordre[] = {EdCodeCiv,      EdLibCiv,   RgCivPro->Item(0), ChkFidelite,
                        BtnEnregistrer, BtnAnnuler, BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    const auto etat = [this] { TMdBaseFactDev::EtatBoutons(*md_->Ds, BtnEnregistrer, BtnAnnuler); };
    connect(md_->Ds, &TDataSource::stateChanged, this, etat);
    etat();
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    resize(560, 260);
}

TFrmAjoutModCatJur::~TFrmAjoutModCatJur() {
    md_->MontrerControle = nullptr;
    disconnect(md_->Ds, nullptr, this, nullptr);
}

void TFrmAjoutModCatJur::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    if (e->spontaneous())
        return;
    TDataSet& ds = *md_->TblCatJur;
    // Opened alone, the editor starts its own new category.
    if (mode_ == 1 && ds.State() != TDataSetState::dsInsert) {
        if (!ds.Active())
            md_->Ouvrir();
        ds.Insert();
    }
    RgCivPro->SetItemIndex(ds.FieldByName(QStringLiteral("CIV_PRO")).AsInteger());
    EdCodeCiv->setEnabled(mode_ == 1);
    (mode_ == 1 ? EdCodeCiv : EdLibCiv)->setFocus();
}

void TFrmAjoutModCatJur::enregistrer() {
    md_->MajClientsFidelite(
        md_->FideliteModifiee() &&
        MessageDlgInfoAsk(
            QStringLiteral("L'éligibilité au programme fidélité pour cette catégorie juridique a changé"),
            QStringLiteral("Voulez-vous mettre à jour l'éligibilité des clients rattachés à cette catégorie "
                           "juridique ?")));
    md_->Enregistrer();
}

bool AjouterCatJur(QWidget* parent) {
    TMdCatJur md;
    md.Ouvrir();
    md.TblCatJur->Insert();
    TFrmAjoutModCatJur frm(&md, 1, parent);
    return frm.exec() == QDialog::Accepted;
}
