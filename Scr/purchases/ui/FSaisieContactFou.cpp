#include "purchases/ui/FSaisieContactFou.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "purchases/core/MFournisseur.h"
#include "settings/core/AccesChamps.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace FicheClient;

TFrmSaisieContactFou::TFrmSaisieContactFou(TMdFournisseur& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmSaisieContactFou"));
    setWindowTitle(QStringLiteral("Saisie contact fournisseur"));
    EchapAppelle([this] { BtnAnnulerClick(); });
    QWidget* p = this;
    TSDataSource* ds = md_->DsContactFou;
    DBTCode = new TSDBText(p);
    DBTCode->setObjectName(QStringLiteral("DBTCode"));
    DBTCode->SetDataField(md_->DsFournisseur, QStringLiteral("FOU_CODE"));
    DBTRaisoc = new TSDBText(p);
    DBTRaisoc->setObjectName(QStringLiteral("DBTRaisoc"));
    DBTRaisoc->SetDataField(md_->DsFournisseur, QStringLiteral("FOU_RAISOC"));
    for (TSDBText* t : {DBTCode, DBTRaisoc})
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
    RgCivilite = new TRadioGroup(ControlesFournisseur::RgCivilite, QStringLiteral("Civilité *"),
                                 {QStringLiteral("Mle"), QStringLiteral("Mme"), QStringLiteral("M.")}, p, 3);
    EdInterlocuteur = saisie(p, "EdInterlocuteur", ds, "FOU_INTERLOCUTEUR", 50);
    EdFonction = saisie(p, "EdFonction", ds, "FOU_FONCTION", 50);
    EdMail = saisie(p, "EdMail", ds, "FOU_MAIL", 100);
    const QString chiffres = QStringLiteral("0123456789");
    const auto telephone = [&](const char* nom, const char* colonne, int limite, const QString& valides,
                               const QString& bulle) {
        TDBAdvEdit* e = saisie(p, nom, ds, colonne, limite, TAdvEditType::etValidChars, valides);
        e->setFixedWidth(limite == 5 ? 55 : 110);
        e->setToolTip(bulle);
        return e;
    };
    EdContactPrefTel = telephone("EdContactPrefTel", "FOU_PREF_TEL", 5, kPlusChiffres, kTelPrefixe);
    EdContactTel = telephone("EdContactTel", "FOU_TEL", 10, chiffres, kTelFixe);
    EdContactFax = telephone("EdContactFax", "FOU_FAX", 10, chiffres, kTelFax);
    EdContactPrefPort = telephone("EdContactPrefPort", "FOU_PREF_PORT", 5, kPlusChiffres, kTelPrefixe);
    EdContactPort = telephone("EdContactPort", "FOU_PORT", 10, chiffres, kTelPortable);
    CbEnvoiBdc = ControlesLies::caseLiee(
        p, "CbEnvoiBdc", QStringLiteral("Destinataire des bons de commandes à envoyer par mail"), ds,
        "ENVOI_BDC");
    BtnEnregistrer = Bouton(p, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(110, 34).accent();
    BtnAnnuler = Bouton(p, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34).gris();
    BtnFermer = Bouton(p, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmSaisieContactFou::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmSaisieContactFou::BtnAnnulerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmSaisieContactFou::BtnFermerClick);
    connect(RgCivilite, &TRadioGroup::Click, this,
            [this](int i) { ecrire(*md_->TblContactFou, "FOU_CIVILITE", i); });

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Fournisseur"), ligne({DBTCode, DBTRaisoc}, true));
    f->addRow(RgCivilite);
    f->addRow(QStringLiteral("Interlocuteur *"), EdInterlocuteur);
    f->addRow(QStringLiteral("Fonction"), EdFonction);
    f->addRow(QStringLiteral("Adresse e-mail"), EdMail);
    f->addRow(QStringLiteral("Téléphone Fixe"), ligne({EdContactPrefTel, EdContactTel}, true));
    f->addRow(QStringLiteral("Fax"), ligne({EdContactFax}, true));
    f->addRow(QStringLiteral("Téléphone Port."), ligne({EdContactPrefPort, EdContactPort}, true));
    f->addRow(QString(), CbEnvoiBdc);
    auto* bas = new QHBoxLayout;
    bas->addWidget(noteObligatoires(p));
    bas->addStretch();
    for (QPushButton* b : {BtnEnregistrer, BtnAnnuler, BtnFermer})
        bas->addWidget(b);
    auto* v = new QVBoxLayout(p);
    v->addLayout(f);
    v->addStretch();
    v->addLayout(bas);
    resize(600, 430);
    QWidget* ordre[] = {RgCivilite->Item(0), RgCivilite->Item(1), RgCivilite->Item(2),
                        EdInterlocuteur,     EdFonction,          EdMail,
                        EdContactPrefTel,    EdContactTel,        EdContactFax,
                        EdContactPrefPort,   EdContactPort,       CbEnvoiBdc,
                        BtnEnregistrer,      BtnAnnuler,          BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmSaisieContactFou::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (e->spontaneous())
        return;
    TDataSet& c = *md_->TblContactFou;
    const int civilite = c.FieldByName(QStringLiteral("FOU_CIVILITE")).AsInteger();
    RgCivilite->SetItemIndex(civilite);
    (civilite >= 0 ? RgCivilite->Item(civilite) : RgCivilite->Item(0))->setFocus();
}

void TFrmSaisieContactFou::BtnEnregistrerClick() {
    TDataSet& c = *md_->TblContactFou;
    if (c.State() == TDataSetState::dsEdit || c.State() == TDataSetState::dsInsert)
        c.Post();
    accept();
}

void TFrmSaisieContactFou::restaurer() {
    // The contact as the window found it: a new one dropped, a changed one back to its values.
    TDataSet& c = *md_->TblContactFou;
    if (c.State() == TDataSetState::dsEdit || c.State() == TDataSetState::dsInsert)
        c.Cancel();
}

void TFrmSaisieContactFou::BtnAnnulerClick() {
    if (!MessageDlgInfoAsk(QStringLiteral("Voulez-vous annuler votre saisie ?"), QString()))
        return;
    restaurer();
    reject();
}

void TFrmSaisieContactFou::BtnFermerClick() {
    restaurer();
    reject();
}
