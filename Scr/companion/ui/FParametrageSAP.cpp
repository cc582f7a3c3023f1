#include "companion/ui/FParametrageSAP.h"

#include "common/core/MessageDlg.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/MParametrageSAP.h"
#include "companion/core/ServicesUrssaf.h"
#include "companion/ui/FModeleMail.h"
#include "companion/ui/ToggleSwitch.h"
#include "platform/data/DbTypes.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace sap {
namespace {

QPointer<TFrmModeleMail> FrmModeleMail;

QLabel* psLibelle(QWidget* parent, const char* nom, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QLatin1String(nom));
    l->setWordWrap(true);
    return l;
}

} // namespace

TFrmParametrageSAP::TFrmParametrageSAP(QWidget* parent)
    : TFrmAjoutDataRef(parent), md_(new TMdParametrage(this)) {
    setObjectName(QStringLiteral("FrmParametrageSAP"));
    Titre(QStringLiteral("Paramétrage"));
    ActTester = CreerAction("ActTester", QStringLiteral("TESTER MA CONNEXION"),
                            QStringLiteral("icone-connexion-black"));
    ActModeleMail =
        CreerAction("ActModeleMail", QStringLiteral("MODELES MAILS"), QStringLiteral("icone-mail-black"));
    Menu({{ActSauvegarder, ActAnnuler}, {ActTester, ActModeleMail}, {ActFermer}});

    QWidget* c = Contenu();
    auto* corps = new QVBoxLayout(c);
    corps->setContentsMargins(24, 20, 24, 20);
    corps->setSpacing(14);
    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(16);
    grille->setVerticalSpacing(12);
    grille->setColumnStretch(1, 1);
    CbxConnexionUrssaf = new TToggleSwitch(QStringLiteral("Activé"), QStringLiteral("Désactivé"), c);
    CbxConnexionUrssaf->setObjectName(QStringLiteral("CbxConnexionUrssaf"));
    grille->addWidget(
        psLibelle(c, "LblConnexionUrssaf",
                  QStringLiteral("Identidiant de connexion au service Urssaf pour l'API Tiers de "
                                 "prestation")),
        0, 0, 1, 2);
    grille->addWidget(CbxConnexionUrssaf, 0, 2);
    LblClientId = psLibelle(c, "LblClientId", QStringLiteral("Client-id"));
    EdClientId = new QLineEdit(c);
    EdClientId->setObjectName(QStringLiteral("EdClientId"));
    EdClientId->setMaxLength(100);
    EdClientId->setToolTip(QStringLiteral("Saisir le client-id fourni par l'Urssaf"));
    LblClientSecret = psLibelle(c, "LblClientSecret", QStringLiteral("Client-secret"));
    EdClientSecret = new QLineEdit(c);
    EdClientSecret->setObjectName(QStringLiteral("EdClientSecret"));
    EdClientSecret->setMaxLength(36);
    EdClientSecret->setEchoMode(QLineEdit::Password);
    EdClientSecret->setToolTip(QStringLiteral("Saisir le client-secret fourni par l'Urssaf"));
    grille->addWidget(LblClientId, 1, 0);
    grille->addWidget(EdClientId, 1, 1, 1, 2);
    grille->addWidget(LblClientSecret, 2, 0);
    grille->addWidget(EdClientSecret, 2, 1, 1, 2);
    corps->addLayout(grille);

    auto* separation = new QFrame(c);
    separation->setObjectName(QStringLiteral("PnlSeparation"));
    separation->setFixedHeight(2);
    corps->addWidget(separation);

    auto* options = new QGridLayout;
    options->setHorizontalSpacing(16);
    options->setVerticalSpacing(12);
    options->setColumnStretch(0, 1);
    struct Option {
        TToggleSwitch** cbx;
        const char* nom;
        const char* libelle;
        const char* nomLibelle;
    };
    const Option liste[] = {
        {&CbxAutoriser, "CbxAutoriser", "Autoriser l'accès aux demandes de paiement pour tous les clients",
         "LblAutoriser"},
        {&CbxMAJAuto, "CbxMAJAuto", "Mettre à jour les données de facturation automatiquement", "LblMAJAuto"},
        {&CbxCompteKO, "CbxCompteKO", "Mettre à jour uniquement les comptes clients  à l'état KO",
         "LblCompteKO"},
    };
    int ligne = 0;
    for (const Option& o : liste) {
        *o.cbx = new TToggleSwitch(QStringLiteral("Oui"), QStringLiteral("Non"), c);
        (*o.cbx)->setObjectName(QLatin1String(o.nom));
        options->addWidget(psLibelle(c, o.nomLibelle, QString::fromUtf8(o.libelle)), ligne, 0);
        options->addWidget(*o.cbx, ligne, 1);
        ++ligne;
    }
    corps->addLayout(options);
    corps->addStretch();

    RelierGarde(ActAnnuler, &QAction::triggered, this, &TFrmParametrageSAP::ActAnnulerExecute);
    RelierGarde(ActTester, &QAction::triggered, this, &TFrmParametrageSAP::ActTesterExecute);
    RelierGarde(ActModeleMail, &QAction::triggered, this, &TFrmParametrageSAP::ActModeleMailExecute);
    RelierGarde(CbxConnexionUrssaf, &QAbstractButton::toggled, this,
                &TFrmParametrageSAP::CbxConnexionUrssafChangeState);
    RelierGarde(CbxAutoriser, &QAbstractButton::toggled, this,
                [this](bool on) { md_->SetOption(OptionSAP::AutoriserAcces, on); });
    RelierGarde(CbxMAJAuto, &QAbstractButton::toggled, this,
                [this](bool on) { md_->SetOption(OptionSAP::CalculAuto, on); });
    RelierGarde(CbxCompteKO, &QAbstractButton::toggled, this,
                [this](bool on) { md_->SetOption(OptionSAP::CompteKO, on); });
    RelierGarde(EdClientId, &QLineEdit::textEdited, this, [this](const QString& t) { md_->SetClientId(t); });
    // Sealed as it is typed: the clear text lives in memory only, never in the row.
    RelierGarde(EdClientSecret, &QLineEdit::textEdited, this,
                [this](const QString& t) { md_->SaisirClientSecret(t); });
    resize(760, 430);
}

void TFrmParametrageSAP::showEvent(QShowEvent* e) {
    TFrmAjoutDataRef::showEvent(e);
    if (!montre_ && !e->spontaneous()) {
        montre_ = true;
        DataAware::Guarded([this] { FormShow(); });
    }
}

void TFrmParametrageSAP::FormShow() {
    md_->Ouvrir();
    // The switches show the rows as they are: showing changes nothing.
    const QSignalBlocker b1(CbxAutoriser), b2(CbxMAJAuto), b3(CbxCompteKO), b4(CbxConnexionUrssaf);
    CbxAutoriser->setChecked(md_->Option(OptionSAP::AutoriserAcces));
    CbxMAJAuto->setChecked(md_->Option(OptionSAP::CalculAuto));
    CbxCompteKO->setChecked(md_->Option(OptionSAP::CompteKO));
    CbxConnexionUrssaf->setChecked(md_->Connexion());
    EdClientId->setText(md_->ClientId());
    EdClientId->setEnabled(md_->Connexion());
    EdClientSecret->setEnabled(md_->Connexion());
    if (md_->Connexion())
        libelles(true);
    afficherSecret();
    ActTester->setEnabled(ServicesUrssafDisponibles());
}

void TFrmParametrageSAP::libelles(bool connexion) {
    LblClientId->setText(connexion ? QStringLiteral("client-id *") : QStringLiteral("client-id"));
    LblClientSecret->setText(connexion ? QStringLiteral("client-secret *") : QStringLiteral("client-secret"));
}

void TFrmParametrageSAP::afficherSecret() {
    EdClientSecret->clear();
    EdClientSecret->setPlaceholderText(
        md_->SecretRenseigne() ? QStringLiteral("client-secret enregistré, saisir pour le remplacer")
                               : QString());
}

void TFrmParametrageSAP::CbxConnexionUrssafChangeState(bool on) {
    try {
        md_->SetConnexion(on);
    } catch (...) {
        const QSignalBlocker bloque(CbxConnexionUrssaf);
        CbxConnexionUrssaf->setChecked(md_->Connexion());
        throw;
    }
    EdClientId->setEnabled(on);
    EdClientSecret->setEnabled(on);
    libelles(on);
    if (!on) {
        EdClientId->clear();
        afficherSecret();
    }
}

void TFrmParametrageSAP::focaliser(const QString& controle) {
    if (auto* w = findChild<QWidget*>(controle)) {
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->selectAll();
    }
}

void TFrmParametrageSAP::ActFermerExecute() {
    if ((md_->Modifie()) &&
        MessageDlgInfoAsk(QStringLiteral("Voulez-vous enregistrer votre saisie ?"), QString()))
        ActSauvegarderExecute();
    TFrmAjoutDataRef::ActFermerExecute();
}

void TFrmParametrageSAP::ActSauvegarderExecute() {
    TFrmAjoutDataRef::ActSauvegarderExecute();
    AppliquerControle(md_->ControlerIdentifiants(), [this](const QString& c) { focaliser(c); });
    md_->Enregistrer();
    afficherSecret();
}

void TFrmParametrageSAP::ActAnnulerExecute() {
    md_->AnnulerIdentifiants();
    const QSignalBlocker bloque(CbxConnexionUrssaf);
    CbxConnexionUrssaf->setChecked(md_->Connexion());
    EdClientId->setText(md_->ClientId());
    EdClientId->setEnabled(md_->Connexion());
    EdClientSecret->setEnabled(md_->Connexion());
    libelles(md_->Connexion());
    afficherSecret();
    if (MessageDlgInfoAsk(QStringLiteral("Voulez-vous fermer la fenêtre ?"), QString()))
        close();
}

void TFrmParametrageSAP::ActTesterExecute() {
    AppliquerControle(md_->ControlerTest(), [this](const QString& c) { focaliser(c); });
    const std::optional<QString> jeton = md_->TesterConnexion();
    if (!jeton)
        return;
    if (!jeton->startsWith(QLatin1String("Erreur"))) {
        MessageDlgInfo(QStringLiteral("Connexion à l'API Tiers de prestation réussie"));
        return;
    }
    MessageDlgErreur(*jeton);
    throw EAbort();
}

void TFrmParametrageSAP::ActModeleMailExecute() {
    CreerFicheSelect(FrmModeleMail, [this] { return new TFrmModeleMail(this); });
}

void TFrmParametrageSAP::imgMenuClick() {
    BasculerMenuEtLargeur();
}

} // namespace sap
