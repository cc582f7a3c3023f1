#include "clients/ui/FSaisieContact.h"
#include "clients/ui/ControlesContact.h"
#include "clients/ui/FicheClientPage.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "platform/data/Dataset.h"
#include "platform/ui/DataAware.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace FicheClient;

QPointer<TFrmSaisieContact> FrmSaisieContact;

namespace {
// The columns the dialog puts back when a modification is cancelled.
const char* const kColonnesCopiees[] = {"CLI_CIVILITE",  "CLI_INTERLOCUTEUR", "CLI_FONCTION",
                                        "CLI_MAIL",      "CLI_PREF_TEL",      "CLI_TEL",
                                        "CLI_PREF_PORT", "CLI_PORT",          "CLI_FAX"};
} // namespace

TFrmSaisieContact::TFrmSaisieContact(TMdClient& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmSaisieContact"));
    setWindowTitle(QStringLiteral("Saisie / Modification d'un contact"));
    EchapAppelle([this] { BtnAnnulerClick(); });
    EntreeAvance([](QWidget* focus) { return !qobject_cast<QPushButton*>(focus); });
    dsContact_ = new TDataSource(this);
    dsContact_->SetDataSet(md_->TblContactCli);
    dsClient_ = new TDataSource(this);
    dsClient_->SetDataSet(md_->TblClient);

    DBTCodeClient = new TSDBText(this);
    DBTCodeClient->setObjectName(QStringLiteral("DBTCodeClient"));
    DBTCodeClient->SetDataField(dsClient_, QStringLiteral("CLI_CODE"));
    DBTRaisoc = new TSDBText(this);
    DBTRaisoc->setObjectName(QStringLiteral("DBTRaisoc"));
    DBTRaisoc->SetDataField(dsClient_, QStringLiteral("CLI_RAISOC"));
    for (TSDBText* t : {DBTCodeClient, DBTRaisoc})
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Client"), [&] {
        auto* l = new QHBoxLayout;
        l->addWidget(DBTCodeClient);
        l->addWidget(DBTRaisoc, 1);
        return l;
    }());
    const ControlesContact c = ControlesContact::Creer(
        this, dsContact_, f, QStringLiteral("Destinataire des factures et devis à envoyer par mail"));
    RgCivilite = c.RgCivilite;
    EdInterlocuteur = c.EdInterlocuteur;
    EdFonction = c.EdFonction;
    EdMail = c.EdMail;
    EdPrefTel = c.EdPrefTel;
    EdTel = c.EdTel;
    EdFax = c.EdFax;
    EdPrefPort = c.EdPrefPort;
    EdPort = c.EdPort;
    CbEnvoiFact = c.CbEnvoiFact;
    contact_ = c;
    auto* note = libelle(this, "LblChampsObligatoires", QStringLiteral("* Champs obligatoires"));
    note->setStyleSheet(QStringLiteral("color: #c00000;"));

    BtnEnregistrer = bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"));
    BtnEnregistrer->setToolTip(QStringLiteral("Enregistrer la saisie"));
    BtnAnnuler = bouton(this, "BtnAnnuler", QStringLiteral("Annuler"));
    BtnAnnuler->setToolTip(QStringLiteral("Annuler la saisie"));
    BtnFermer = bouton(this, "BtnFermer", QStringLiteral("Fermer"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    for (QPushButton* b : {BtnAnnuler, BtnFermer})
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    auto* bas = new QHBoxLayout;
    bas->addWidget(note);
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnFermer);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addStretch();
    v->addLayout(bas);
    setFixedSize(560, 400);

    QList<QWidget*> ordre = contact_.Ordre();
    ordre << BtnEnregistrer << BtnAnnuler << BtnFermer;
    for (qsizetype i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    connect(BtnEnregistrer, &QPushButton::clicked, this, &TFrmSaisieContact::BtnEnregistrerClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFrmSaisieContact::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &TFrmSaisieContact::BtnFermerClick);
    md_->SaisieContact = this;
}

TFrmSaisieContact::~TFrmSaisieContact() {
    if (md_ && md_->SaisieContact == this)
        md_->SaisieContact = nullptr;
}

void TFrmSaisieContact::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TFrmSaisieContact::FormShow() {
    const TDataSet& ct = *md_->TblContactCli;
    copie_.clear();
    for (const char* c : kColonnesCopiees)
        copie_[QString::fromLatin1(c)] = ct.FieldByName(QString::fromLatin1(c)).Value();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    contact_.Afficher(ct);
}

void TFrmSaisieContact::MontrerControle(const QString&, const QString& controle) {
    ControlesContact::Montrer(this, controle);
}

void TFrmSaisieContact::RestaurerContact() {
    TDataSet& ct = *md_->TblContactCli;
    if (!EnEdition(&ct))
        ct.Edit();
    for (const auto& [colonne, valeur] : copie_)
        ct.FieldByName(colonne).SetValue(valeur);
}

void TFrmSaisieContact::BtnEnregistrerClick() {
    TDataSet& ct = *md_->TblContactCli;
    if (!EnEdition(&ct))
        return;
    // A refused contact keeps the dialog open on its field (the checks have focused it).
    if (!DataAware::Guarded([&] { ct.Post(); }) || EnEdition(&ct))
        return;
    fin_ = true;
    accept();
}

void TFrmSaisieContact::abandonner() {
    TDataSet& ct = *md_->TblContactCli;
    if (ct.State() == TDataSetState::dsInsert)
        ct.Cancel();
    else if (ct.State() == TDataSetState::dsEdit)
        RestaurerContact();
    fin_ = true;
    TForm::reject();
}

void TFrmSaisieContact::BtnAnnulerClick() {
    if (MessageDlgInfoAsk(QStringLiteral("Voulez-vous annuler votre saisie ?"), QString()))
        abandonner();
}

void TFrmSaisieContact::BtnFermerClick() {
    abandonner();
}

void TFrmSaisieContact::reject() {
    // The window's own close is "Fermer".
    if (!fin_)
        abandonner();
    else
        TForm::reject();
}
