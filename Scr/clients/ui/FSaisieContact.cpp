#include "clients/ui/FSaisieContact.h"
#include "clients/ui/FicheClientPage.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FAideClient.h"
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

TFrmSaisieContact::TFrmSaisieContact(TMdClient& md, QWidget* parent)
    : TFrmEntreeContact("FrmSaisieContact", QStringLiteral("Saisie / Modification d'un contact"),
                        *md.TblContactCli, *md.TblClient,
                        QStringLiteral("Destinataire des factures et devis à envoyer par mail"), false,
                        parent),
      md_(&md) {
    md_->SaisieContact = this;
}

TFrmSaisieContact::~TFrmSaisieContact() {
    if (md_ && md_->SaisieContact == this)
        md_->SaisieContact = nullptr;
}

TFrmEntreeContact::TFrmEntreeContact(const char* nom, const QString& titre, TDataSet& contacts,
                                     TDataSet& client, const QString& destinataire, bool choixClient,
                                     QWidget* parent)
    : TForm(parent), contacts_(&contacts) {
    setObjectName(QString::fromLatin1(nom));
    setWindowTitle(titre);
    EchapAppelle([this] { BtnAnnulerClick(); });
    EntreeAvance([](QWidget* focus) { return !qobject_cast<QPushButton*>(focus); });
    dsContact_ = new TDataSource(this);
    dsContact_->SetDataSet(&contacts);
    dsClient_ = new TDataSource(this);
    dsClient_->SetDataSet(&client);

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
    if (choixClient) {
        BtnSelClient = bouton(this, "BtnSelClient", QStringLiteral("Sélectionner un client"));
        BtnSelClient->setToolTip(QStringLiteral("Sélectionner le client du contact"));
        f->addRow(QStringLiteral("Sélectionner Client"), ligne({BtnSelClient}, true));
        connect(BtnSelClient, &QPushButton::clicked, this,
                [this] { DataAware::Guarded([this] { BtnSelClientClick(); }); });
    }
    RgCivilite =
        new TRadioGroup(QStringLiteral("RgCivilite"), QStringLiteral("Civilité *"),
                        {QStringLiteral("Mle"), QStringLiteral("Mme"), QStringLiteral("M.")}, this, 3);
    f->addRow(RgCivilite);
    EdInterlocuteur = saisie(this, "EdInterlocuteur", dsContact_, "CLI_INTERLOCUTEUR", 50);
    f->addRow(QStringLiteral("Interlocuteur *"), EdInterlocuteur);
    EdFonction = saisie(this, "EdFonction", dsContact_, "CLI_FONCTION", 50);
    f->addRow(QStringLiteral("Fonction"), EdFonction);
    EdMail = saisie(this, "EdMail", dsContact_, "CLI_MAIL", 100);
    f->addRow(QStringLiteral("Adresse e-mail"), EdMail);
    const auto telephone = [&](const char* titre, TDBAdvEdit* pref, TDBAdvEdit* num, const QString& hint) {
        if (pref) {
            pref->setToolTip(kTelPrefixe);
            pref->setFixedWidth(60);
        }
        num->setToolTip(hint);
        num->setFixedWidth(130);
        auto* l = new QHBoxLayout;
        if (pref)
            l->addWidget(pref);
        l->addWidget(num);
        l->addStretch();
        f->addRow(QString::fromUtf8(titre), l);
    };
    EdPrefTel =
        saisie(this, "EdPrefTel", dsContact_, "CLI_PREF_TEL", 5, TAdvEditType::etValidChars, kPlusChiffres);
    EdTel = saisie(this, "EdTel", dsContact_, "CLI_TEL", 10, TAdvEditType::etNumeric);
    telephone("Téléphone Fixe", EdPrefTel, EdTel, kTelFixe);
    EdFax = saisie(this, "EdFax", dsContact_, "CLI_FAX", 10, TAdvEditType::etNumeric);
    telephone("Fax", nullptr, EdFax, kTelFax);
    EdPrefPort =
        saisie(this, "EdPrefPort", dsContact_, "CLI_PREF_PORT", 5, TAdvEditType::etValidChars, kPlusChiffres);
    EdPort = saisie(this, "EdPort", dsContact_, "CLI_PORT", 10, TAdvEditType::etNumeric);
    telephone("Téléphone Port.", EdPrefPort, EdPort, kTelPortable);
    CbEnvoiFact = caseLiee(this, "CbEnvoiFact", destinataire, dsContact_, "ENVOI_FACT");
    CbEnvoiFact->setToolTip(QStringLiteral(
        "Cocher cette case si ce contact doit être destinataire des factures ou devis à envoyer par mail"));
    f->addRow(CbEnvoiFact);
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
    resize(560, choixClient ? 440 : 400);

    if (BtnSelClient)
        setTabOrder(BtnSelClient, RgCivilite->Item(0));
    setTabOrder(RgCivilite->Item(0), RgCivilite->Item(1));
    setTabOrder(RgCivilite->Item(1), RgCivilite->Item(2));
    QWidget* ordre[] = {
        RgCivilite->Item(2), EdInterlocuteur, EdFonction,  EdMail,         EdPrefTel,  EdTel,    EdFax,
        EdPrefPort,          EdPort,          CbEnvoiFact, BtnEnregistrer, BtnAnnuler, BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    connect(RgCivilite, &TRadioGroup::Click, this, [this](int i) {
        TDataSet& ct = *contacts_;
        if (!EnEdition(&ct))
            ct.Edit();
        EcrireChamp(ct, "CLI_CIVILITE", i);
    });
    connect(BtnEnregistrer, &QPushButton::clicked, this, &TFrmEntreeContact::BtnEnregistrerClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFrmEntreeContact::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &TFrmEntreeContact::BtnFermerClick);
}

void TFrmEntreeContact::BtnSelClientClick() {
    const std::optional<TChoixTiers> choix = SelectClient();
    if (!choix) {
        MessageDlgInfo(
            QStringLiteral("La sélection d'un client est obligatoire lors de l'ajout d'un contact"));
        return;
    }
    TDataSet& ct = *contacts_;
    if (!EnEdition(&ct))
        ct.Edit();
    EcrireChamp(ct, "CLI_CODE", choix->code);
    EcrireChamp(ct, "CLI_RAISOC", choix->raisonSociale);
}

void TFrmEntreeContact::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TFrmEntreeContact::FormShow() {
    const TDataSet& ct = *contacts_;
    if (BtnSelClient)
        BtnSelClient->setVisible(ct.State() == TDataSetState::dsInsert);
    RgCivilite->SetItemIndex(ct.FieldByName(QStringLiteral("CLI_CIVILITE")).AsInteger());
    copie_.clear();
    for (const char* c : kColonnesCopiees)
        copie_[QString::fromLatin1(c)] = ct.FieldByName(QString::fromLatin1(c)).Value();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    RgCivilite->Item(std::max(0, RgCivilite->ItemIndex()))->setFocus();
}

void TFrmEntreeContact::MontrerControle(const QString&, const QString& controle) {
    auto* w = findChild<QWidget*>(controle);
    if (!w)
        return;
    if (auto* g = qobject_cast<TRadioGroup*>(w))
        w = g->Item(std::max(0, g->ItemIndex()));
    w->setFocus();
}

void TFrmEntreeContact::RestaurerContact() {
    TDataSet& ct = *contacts_;
    if (!EnEdition(&ct))
        ct.Edit();
    for (const auto& [colonne, valeur] : copie_)
        ct.FieldByName(colonne).SetValue(valeur);
}

void TFrmEntreeContact::BtnEnregistrerClick() {
    TDataSet& ct = *contacts_;
    if (!EnEdition(&ct))
        return;
    // A refused contact keeps the dialog open on its field (the checks have focused it).
    if (!DataAware::Guarded([&] { ct.Post(); }) || EnEdition(&ct))
        return;
    fin_ = true;
    accept();
}

void TFrmEntreeContact::abandonner() {
    TDataSet& ct = *contacts_;
    if (ct.State() == TDataSetState::dsInsert)
        ct.Cancel();
    else if (ct.State() == TDataSetState::dsEdit)
        RestaurerContact();
    fin_ = true;
    TForm::reject();
}

void TFrmEntreeContact::BtnAnnulerClick() {
    if (MessageDlgInfoAsk(QStringLiteral("Voulez-vous annuler votre saisie ?"), QString()))
        abandonner();
}

void TFrmEntreeContact::BtnFermerClick() {
    abandonner();
}

void TFrmEntreeContact::reject() {
    // The window's own close is "Fermer".
    if (!fin_)
        abandonner();
    else
        TForm::reject();
}
