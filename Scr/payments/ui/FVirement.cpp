#include "payments/ui/FVirement.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "payments/core/MVirement.h"
#include "payments/ui/ChampsPaiements.h"

#include <QLabel>
#include <QPushButton>

namespace {
TSDBLookupComboBox* vrCompte(QWidget* parent, const QString& nom, TDataSource* postes, TDataSource* ds,
                             const char* colonne) {
    auto* c = new TSDBLookupComboBox(parent);
    c->setObjectName(nom);
    c->setFixedWidth(150);
    c->SetListSource(postes, QStringLiteral("RBA_NOM"), QStringLiteral("RBA_NOM"));
    c->SetDataField(ds, QString::fromLatin1(colonne));
    return c;
}
} // namespace

TFrmVirement::TFrmVirement(TMdVirement& md, bool creation, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Virement"), md.TblVirement, [&md] { md.Enregistrer(); },
          {QStringLiteral("ID_VIREMENT"), QStringLiteral("ID_EXERCICE")}, parent),
      md_(&md), creation_(creation) {
    setObjectName(QStringLiteral("FrmVirement"));
    echapFerme_ = true;
    TSDataSource* ds = md_->Ds;
    DtpDateVir = new TDBPlannerDatePicker(this);
    DtpDateVir->setObjectName(kDtpDateVir);
    DtpDateVir->setFixedWidth(110);
    DtpDateVir->setToolTip(QStringLiteral("Sélectionner la date de virement"));
    DtpDateVir->SetDataField(ds, QStringLiteral("DATE_VIR"));
    DtpDateVir->OnKeyPress = [p = DtpDateVir](QChar& key) { DateKey(key, p); };
    DtpDateVir->OnExit = [p = DtpDateVir] {
        if (!p->text().trimmed().isEmpty())
            ControleDate(p->text(), p);
    };
    CbCompteDeb = vrCompte(this, kCbCompteDeb, md_->DsBanque, ds, "RBA_NOM_DEB");
    CbCompteCred = vrCompte(this, kCbCompteCred, md_->DsBanque, ds, "RBA_NOM_CRED");
    LblCompteDebLib = new QLabel(this);
    LblCompteDebLib->setObjectName(QStringLiteral("LblCompteDebLib"));
    LblCompteCredLib = new QLabel(this);
    LblCompteCredLib->setObjectName(QStringLiteral("LblCompteCredLib"));
    for (TSDBLookupComboBox* c : {CbCompteDeb, CbCompteCred})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { AfficherLibelles(); });
    EdMontant = ChampMontant(this, "EdMontant", ds, "VIR_MONTANT", 5, 2, false);
    auto* euro = new QLabel(QStringLiteral("€"), this);
    euro->setObjectName(QStringLiteral("LblEuro"));
    EdNature = ControlesLies::edit(this, "EdNature", ds, "VIR_NATURE");
    EdNature->setMaxLength(60);
    EdNature->setFixedWidth(380);

    AjouterChamp(QStringLiteral("Date *"), DtpDateVir);
    AjouterChamp(QStringLiteral("Compte débiteur *"), CbCompteDeb, LblCompteDebLib);
    AjouterChamp(QStringLiteral("Compte créditeur *"), CbCompteCred, LblCompteCredLib);
    AjouterChamp(QStringLiteral("Montant *"), EdMontant, euro);
    AjouterChamp(QStringLiteral("Nature *"), EdNature);
    Terminer();
    setTabOrder(DtpDateVir, CbCompteDeb);
    setTabOrder(CbCompteDeb, CbCompteCred);
    setTabOrder(CbCompteCred, EdMontant);
    setTabOrder(EdMontant, EdNature);
    setTabOrder(EdNature, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);

    // The first check reads the date as typed.
    md_->TexteDateVirement = [this] { return DtpDateVir->text(); };
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    md_->QrBanque->Close();
    md_->QrBanque->Open();
    setFixedSize(600, 300);
}

TFrmVirement::~TFrmVirement() {
    md_->TexteDateVirement = nullptr;
    md_->MontrerControle = nullptr;
}

void TFrmVirement::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    CbCompteDeb->RefreshList();
    CbCompteCred->RefreshList();
    // A saved transfer keeps its date, posts and amount: only its nature changes.
    for (QWidget* w : {static_cast<QWidget*>(DtpDateVir), static_cast<QWidget*>(CbCompteDeb),
                       static_cast<QWidget*>(CbCompteCred), static_cast<QWidget*>(EdMontant)})
        w->setEnabled(creation_);
    AfficherLibelles();
    (creation_ ? static_cast<QWidget*>(DtpDateVir) : static_cast<QWidget*>(EdNature))->setFocus();
}

void TFrmVirement::AfficherLibelles() {
    TSQuery& postes = *md_->QrBanque;
    const auto libelle = [&postes](const TSDBLookupComboBox* c) {
        const QVariant cle = c->KeyValue();
        return cle.isValid() && postes.Active()
                   ? postes.Lookup(QStringLiteral("RBA_NOM"), cle, QStringLiteral("RBA_LIB")).toString()
                   : QString();
    };
    LblCompteDebLib->setText(libelle(CbCompteDeb));
    LblCompteCredLib->setText(libelle(CbCompteCred));
}
