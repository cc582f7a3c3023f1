#include "mail/ui/FParamMessagerie_2.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "mail/core/MessagePersister.h"
#include "mail/core/ParamMessagerie.h"
#include "platform/data/Field.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QLineEdit* motDePasse(QWidget* parent, const char* nom) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setEchoMode(QLineEdit::Password);
    // Each character shown as "_", as the older editions showed it.
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 95;"));
    return e;
}

TDBAdvEdit* port(QWidget* parent, const char* nom, TSDataSource* ds, const char* colonne) {
    TDBAdvEdit* e = ControlesLies::edit(parent, nom, ds, colonne);
    e->setEditType(TAdvEditType::etNumeric);
    e->NbEntiers = 5;
    e->setFixedWidth(80);
    return e;
}

QStringList libellesChoix() {
    QStringList l;
    for (int id = tmProgrammeMail; id <= tmAutre; ++id)
        l << LibelleTypeMessagerie(id);
    return l;
}

} // namespace

TFrmAccounts::TFrmAccounts(TMdParamMessagerie& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmAccounts"));
    setWindowTitle(QStringLiteral("Paramétrage Messagerie"));
    resize(620, 430);
    EchapFerme(Fermeture::Reject);
    EntreeAvance([](QWidget* f) { return qobject_cast<QLineEdit*>(f) != nullptr; });

    ds_ = new TSDataSource(this);
    ds_->setObjectName(QStringLiteral("DsParamMail"));
    ds_->SetDataSet(md_->TblParamMail);

    PcPages = new QTabWidget(this);
    PcPages->setObjectName(QStringLiteral("PcPages"));
    const auto page = [this](const QString& nom, const QString& titre) {
        auto* p = new QWidget(PcPages);
        p->setObjectName(nom);
        PcPages->addTab(p, titre);
        return p;
    };
    TabGeneral = page(kPageGeneralMail, QStringLiteral("Général"));
    TabServeurs = page(kPageServeursMail, QStringLiteral("Serveurs"));
    TabAvance = page(kPageAvanceMail, QStringLiteral("Avancé"));

    // Général
    EdNom = ControlesLies::edit(TabGeneral, "EdNom", ds_, "NAME");
    EdAdrMail = ControlesLies::edit(TabGeneral, "EdAdrMail", ds_, "ADR_MAIL");
    RgTypeMessagerie =
        new TRadioGroup(QStringLiteral("RgTypeMessagerie"), QStringLiteral("Type de messagerie *"),
                        libellesChoix(), TabGeneral, 2);
    auto* general = new QFormLayout;
    general->addRow(QStringLiteral("Nom *"), EdNom);
    general->addRow(QStringLiteral("Adresse de messagerie *"), EdAdrMail);
    auto* lg = new QVBoxLayout(TabGeneral);
    lg->addLayout(general);
    lg->addWidget(RgTypeMessagerie);
    lg->addStretch();

    // Serveurs
    EdServeurSMTP = ControlesLies::edit(TabServeurs, "EdServeurSMTP", ds_, "SMTP_SERVEUR");
    EdUserSMTP = ControlesLies::edit(TabServeurs, "EdUserSMTP", ds_, "USER_NAME_SMTP");
    EdPasswordSMTP = motDePasse(TabServeurs, "EdPasswordSMTP");
    CbAfficherMdpSMTP = ControlesLies::caseLibre(TabServeurs, "CbAfficherMdpSMTP",
                                                 QStringLiteral("Afficher le mot de passe"));
    CbLoginSecureSMTP = ControlesLies::caseLiee(
        TabServeurs, "CbLoginSecureSMTP", QStringLiteral("Connexion avec authenfication par mot de passe"),
        ds_, "LOGIN_SECURE_SMTP");
    EdServeurPOP = ControlesLies::edit(TabServeurs, "EdServeurPOP", ds_, "POP3_SERVEUR");
    EdUserPOP = ControlesLies::edit(TabServeurs, "EdUserPOP", ds_, "USER_NAME_POP3");
    EdPasswordPOP = motDePasse(TabServeurs, "EdPasswordPOP");
    CbAfficherMdpPOP =
        ControlesLies::caseLibre(TabServeurs, "CbAfficherMdpPOP", QStringLiteral("Afficher le mot de passe"));
    CbLoginSecurePOP = ControlesLies::caseLiee(
        TabServeurs, "CbLoginSecurePOP", QStringLiteral("Connexion avec authenfication par mot de passe"),
        ds_, "LOGIN_SECURE_POP3");
    const auto groupe = [](QWidget* parent, const char* nom, const QString& titre, QLineEdit* serveur,
                           const QString& libelleServeur, QLineEdit* user, QLineEdit* mdp,
                           QCheckBox* afficher, QCheckBox* login) {
        auto* g = new QGroupBox(titre, parent);
        g->setObjectName(QString::fromLatin1(nom));
        auto* f = new QFormLayout(g);
        f->addRow(libelleServeur, serveur);
        f->addRow(QStringLiteral("Nom d'utilisateur"), user);
        auto* ligneMdp = new QHBoxLayout;
        ligneMdp->addWidget(mdp, 1);
        ligneMdp->addWidget(afficher);
        f->addRow(QStringLiteral("Mot de passe"), ligneMdp);
        f->addRow(QString(), login);
        return g;
    };
    auto* ls = new QVBoxLayout(TabServeurs);
    ls->addWidget(groupe(TabServeurs, "GbSMTP", QStringLiteral("Envoi des messages (SMTP)"), EdServeurSMTP,
                         QStringLiteral("Serveur SMTP"), EdUserSMTP, EdPasswordSMTP, CbAfficherMdpSMTP,
                         CbLoginSecureSMTP));
    ls->addWidget(groupe(TabServeurs, "GbPOP", QStringLiteral("Réception des messages (POP3)"), EdServeurPOP,
                         QStringLiteral("Serveur POP"), EdUserPOP, EdPasswordPOP, CbAfficherMdpPOP,
                         CbLoginSecurePOP));
    ls->addStretch();

    // Avancé
    EdPortSMTP = port(TabAvance, "EdPortSMTP", ds_, "PORT_SMTP");
    CbSSLSMTP = ControlesLies::caseLiee(TabAvance, "CbSSLSMTP",
                                        QStringLiteral("Utiliser une connexion sécurisée (TLS/SSL)"), ds_,
                                        "SSL_SMTP");
    CbEnvoiImmediat = ControlesLies::caseLiee(
        TabAvance, "CbEnvoiImmediat", QStringLiteral("Envoi immédiat des messages"), ds_, "ENVOI_IMMEDIAT");
    EdPortPOP = port(TabAvance, "EdPortPOP", ds_, "PORT_POP3");
    CbSSLPOP = ControlesLies::caseLiee(
        TabAvance, "CbSSLPOP", QStringLiteral("Utiliser une connexion sécurisée (SSL)"), ds_, "SSL_POP3");
    CbCopieServeur = ControlesLies::caseLiee(TabAvance, "CbCopieServeur",
                                             QStringLiteral("Conserver une copie du message sur le serveur"),
                                             ds_, "COPY_SUR_SERVEUR_POP");
    const auto groupeAvance = [](QWidget* parent, const char* nom, const QString& titre, QLineEdit* p,
                                 QCheckBox* a, QCheckBox* b) {
        auto* g = new QGroupBox(titre, parent);
        g->setObjectName(QString::fromLatin1(nom));
        auto* f = new QFormLayout(g);
        f->addRow(QStringLiteral("Port"), p);
        f->addRow(QString(), a);
        f->addRow(QString(), b);
        return g;
    };
    auto* la = new QVBoxLayout(TabAvance);
    la->addWidget(groupeAvance(TabAvance, "GbAvanceSMTP", QStringLiteral("Envoi des messages (SMTP)"),
                               EdPortSMTP, CbSSLSMTP, CbEnvoiImmediat));
    la->addWidget(groupeAvance(TabAvance, "GbAvancePOP", QStringLiteral("Réception des messages (POP3)"),
                               EdPortPOP, CbSSLPOP, CbCopieServeur));
    la->addStretch();

    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer")).minimum(110, 34).accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).minimum(110, 34).gris();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).minimum(110, 34).gris();
    auto* bas = new QHBoxLayout;
    bas->addWidget(new QLabel(QStringLiteral("* Champs obligatoires"), this));
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnFermer);
    bas->addWidget(BtnEnregistrer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PcPages, 1);
    layout->addLayout(bas);

    RelierGarde(RgTypeMessagerie, &TRadioGroup::Click, this, &TFrmAccounts::RgTypeMessagerieClick);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAccounts::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAccounts::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(CbAfficherMdpSMTP, &QCheckBox::toggled, this,
            [this](bool on) { EdPasswordSMTP->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    connect(CbAfficherMdpPOP, &QCheckBox::toggled, this,
            [this](bool on) { EdPasswordPOP->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    setTabOrder(EdNom, EdAdrMail);
    setTabOrder(EdServeurSMTP, EdUserSMTP);
    setTabOrder(EdUserSMTP, EdPasswordSMTP);
    setTabOrder(EdPasswordSMTP, CbAfficherMdpSMTP);
    setTabOrder(CbAfficherMdpSMTP, CbLoginSecureSMTP);
    setTabOrder(CbLoginSecureSMTP, EdServeurPOP);
    setTabOrder(EdServeurPOP, EdUserPOP);
    setTabOrder(EdUserPOP, EdPasswordPOP);
    setTabOrder(EdPasswordPOP, CbAfficherMdpPOP);
    setTabOrder(CbAfficherMdpPOP, CbLoginSecurePOP);
    setTabOrder(EdPortSMTP, CbSSLSMTP);
    setTabOrder(CbSSLSMTP, CbEnvoiImmediat);
    setTabOrder(CbEnvoiImmediat, EdPortPOP);
    setTabOrder(EdPortPOP, CbSSLPOP);
    setTabOrder(CbSSLPOP, CbCopieServeur);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmAccounts::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (ouvert_)
        return;
    ouvert_ = true;
    // The row as saved (a new one takes the preset of the company's address).
    const EffetChoix effet = md_->Ouvrir();
    EdPasswordPOP->setText(md_->MotDePassePop());
    EdPasswordSMTP->setText(md_->MotDePasseSmtp());
    RgTypeMessagerie->SetItemIndex(md_->TblParamMail->FieldByName(QStringLiteral("ID")).AsInteger());
    appliquer(effet);
    PcPages->setCurrentWidget(TabGeneral);
    EdNom->setFocus();
}

void TFrmAccounts::RgTypeMessagerieClick(int index) {
    appliquer(md_->AppliquerChoix(index));
}

void TFrmAccounts::appliquer(const EffetChoix& effet) {
    if (effet.viderMotDePassePop)
        EdPasswordPOP->clear();
    if (effet.viderMotDePasseSmtp)
        EdPasswordSMTP->clear();
    const bool compte = RgTypeMessagerie->ItemIndex() != tmProgrammeMail;
    for (QWidget* w : std::initializer_list<QWidget*>{
             EdNom, EdAdrMail, EdServeurSMTP, EdUserSMTP, EdPasswordSMTP, CbLoginSecureSMTP, EdServeurPOP,
             EdUserPOP, EdPasswordPOP, CbLoginSecurePOP, EdPortSMTP, CbSSLSMTP, CbEnvoiImmediat, EdPortPOP,
             CbSSLPOP, CbCopieServeur, CbAfficherMdpSMTP, CbAfficherMdpPOP})
        w->setEnabled(compte);
    CbAfficherMdpSMTP->setChecked(false);
    CbAfficherMdpPOP->setChecked(false);
}

void TFrmAccounts::ecrireChamps() {
    for (TDBAdvEdit* e :
         {EdNom, EdAdrMail, EdServeurSMTP, EdUserSMTP, EdServeurPOP, EdUserPOP, EdPortSMTP, EdPortPOP})
        if (FieldBinder* b = e->Binder(); b && b->Modified())
            b->UpdateRecord();
}

void TFrmAccounts::montrer(const QString& page, const QString& controle) {
    if (QWidget* p = PcPages->findChild<QWidget*>(page))
        PcPages->setCurrentWidget(p);
    if (QWidget* c = findChild<QWidget*>(controle))
        c->setFocus();
}

void TFrmAccounts::BtnEnregistrerClick() {
    ecrireChamps();
    if (const Controle echec = md_->ControlerCompte(EdPasswordPOP->text(), EdPasswordSMTP->text())) {
        for (const QString& m : echec->messages)
            MessageDlgErreur(m);
        montrer(echec->page, echec->controle);
        return;
    }
    md_->Enregistrer(EdPasswordPOP->text(), EdPasswordSMTP->text());
    accept();
}

void TFrmAccounts::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Voulez-vous annuler votre saisie ?"), QString()))
        return;
    md_->Annuler();
    reject();
}

SaisieCompte TFrmAccounts::Saisie() const {
    SaisieCompte s;
    s.nom = EdNom->text();
    s.adresse = EdAdrMail->text();
    s.serveurPop = EdServeurPOP->text();
    s.utilisateurPop = EdUserPOP->text();
    s.motDePassePop = EdPasswordPOP->text();
    s.portPop = EdPortPOP->text();
    s.serveurSmtp = EdServeurSMTP->text();
    s.utilisateurSmtp = EdUserSMTP->text();
    s.motDePasseSmtp = EdPasswordSMTP->text();
    s.portSmtp = EdPortSMTP->text();
    s.authPop = CbLoginSecurePOP->isChecked();
    s.authSmtp = CbLoginSecureSMTP->isChecked();
    s.sslPop = CbSSLPOP->isChecked();
    s.sslSmtp = CbSSLSMTP->isChecked();
    s.copieServeur = CbCopieServeur->isChecked();
    s.envoiImmediat = CbEnvoiImmediat->isChecked();
    return s;
}

namespace {
QPointer<TFrmAccounts> FrmAccounts;
}

bool ParametrerCompte(TclMailAccounts& compte, QWidget* parent) {
    TMdParamMessagerie md;
    SaisieCompte saisie;
    const int r = CreerFicheSelect(FrmAccounts, [&] {
        auto* f = new TFrmAccounts(md, parent);
        QObject::connect(f, &QDialog::accepted, f, [f, &saisie] { saisie = f->Saisie(); });
        return f;
    });
    if (r != QDialog::Accepted)
        return false;
    EnregistrerCompte(saisie, compte);
    return true;
}
