#include "clients/ui/FContactClient.h"

#include "clients/core/MContactClient.h"
#include "clients/ui/FExportContact.h"
#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/core/ServicesMessagerie.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/ModeleInscrit.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/Dataset.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

bool ccBulles() {
    return ParamGene && ParamGene->AppBulleAide();
}

} // namespace

TFrmContactClient::TFrmContactClient(QWidget* parent) : TForm(parent), md_(new TMDContactClient(this)) {
    setObjectName(QStringLiteral("FrmContactClient"));
    setWindowTitle(QStringLiteral("Liste des contacts clients"));
    EchapFerme(Fermeture::Reject);

    auto* recherches = new QGridLayout;
    int colonne = 0;
    const auto recherche = [&](TAdvEdit*& edit, const char* nom, const QString& libelle, int longueur,
                               const QString& bulle, int largeur) {
        auto* l = new QLabel(libelle, this);
        l->setObjectName(QStringLiteral("Lbl") + QString::fromLatin1(nom).mid(2));
        edit = new TAdvEdit(this);
        edit->setObjectName(QString::fromLatin1(nom));
        edit->setMaxLength(longueur);
        edit->setToolTip(bulle);
        edit->setMinimumWidth(largeur);
        recherches->addWidget(l, 0, colonne);
        recherches->addWidget(edit, 1, colonne++);
        connect(edit, &QLineEdit::textChanged, this, Garde([this] { Filtrer(); }));
    };
    recherche(EdRechCode, "EdRechCode", QStringLiteral("Code client"), 7,
              QStringLiteral("Saisir le code client ou une partie de celui-ci"), 80);
    recherche(EdRechRaisoc, "EdRechRaisoc", QStringLiteral("Raison sociale"), 60,
              QStringLiteral("Saisir la raison sociale ou une partie de celle-ci"), 150);
    recherche(EdRechNom, "EdRechNom", QStringLiteral("Interlocuteur"), 60,
              QStringLiteral("Saisir le nom de l'interlocuteur ou une partie de celui-ci"), 150);
    recherche(EdRechTel, "EdRechTel", QStringLiteral("Téléphone"), 60,
              QStringLiteral("Saisir le numéro de téléphone ou une partie de celui-ci"), 100);
    recherche(EdRechFax, "EdRechFax", QStringLiteral("Fax"), 60,
              QStringLiteral("Saisir le numéro de fax ou une partie de celui-ci"), 100);
    recherche(EdRechPort, "EdRechPort", QStringLiteral("Portable"), 60,
              QStringLiteral("Saisir le numéro de portable ou une partie de celui-ci"), 100);
    RgActif = new TRadioGroup(QStringLiteral("RgActif"), QString(),
                              {QStringLiteral("Tous les clients"), QStringLiteral("Clients actifs"),
                               QStringLiteral("Clients inactfs")},
                              this, 1); // stacked: the searches and the choice fit a small screen
    RgActif->SetItemIndex(1);
    RgActif->setToolTip(
        QStringLiteral("Afficher les contacts de tous les clients, des clients actifs ou inactifs"));
    connect(RgActif, &TRadioGroup::Click, this, Garde([this] { Filtrer(); }));

    GrdContacts = CreerGrille(
        this, "GrdContacts", md_->DsContactCli,
        {{QStringLiteral("CLI_CODE"), QStringLiteral("Code"), {}, 70},
         {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale"), {}, 190},
         {QStringLiteral("CLI_INTERLOCUTEUR"), QStringLiteral("Interlocuteur"), {}, 160},
         {QStringLiteral("CLI_FONCTION"), QStringLiteral("Fonction"), {}, 110},
         {QStringLiteral("CLI_MAIL"), QStringLiteral("Mail"), {}, 180},
         {QStringLiteral("CLI_TEL"), QStringLiteral("Téléphone"), {}, 95},
         {QStringLiteral("CLI_FAX"), QStringLiteral("Fax"), {}, 95},
         {QStringLiteral("CLI_PORT"), QStringLiteral("Portable"), {}, 95},
         {QStringLiteral("ACTIF"), QStringLiteral("Actif"), Qt::AlignCenter, 50, QStringLiteral("T")}});
    // the rows of clients registered for the immediate advance in green, refused in red
    auto* modele = new TModeleInscrit(md_->DsContactCli, this);
    modele->SetColumns(static_cast<DatasetTableModel*>(GrdContacts->model())->Columns());
    auto* ancien = GrdContacts->model();
    modele->AttachView(GrdContacts);
    delete ancien;

    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer"))
                   .bulle(QStringLiteral("Créer un nouveau contact client (Ctrl+Inser)"))
                   .taille(100, 34);
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier"))
                      .bulle(QStringLiteral("Modifier le contact client sélectionné (Ctrl+M)"))
                      .taille(100, 34);
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer"))
                       .bulle(QStringLiteral("Supprimer le contact client sélectionné (Ctrl+Suppr)"))
                       .taille(100, 34);
    BtnMailing = Bouton(this, "BtnMailing", QStringLiteral("Mailing"))
                     .bulle(QStringLiteral(
                         "Envoyer un mailing client à partir des adresses référencées dans vos contacts "))
                     .taille(100, 34);
    BtnExporter = Bouton(this, "BtnExporter", QStringLiteral("Exporter"))
                      .bulle(QStringLiteral("Exporter les données de vos clients"))
                      .taille(100, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(100, 34);
    BoutonsNavigation::Options nav;
    nav.noms = BoutonsNavigation::NomsFrancais();
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {40, 34};
    Navigation = BoutonsNavigation::Creer(
        this, md_->TblContactCli, [this] { EtatBoutons(); }, nav);
    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->TblContactCli); });
    actions_->Apres = [this] { EtatBoutons(); };
    actions_->Creer([this] { BtnCreerClick(); }, BtnCreer);
    actions_->Modifier([this] { BtnModifierClick(); }, BtnModifier);
    actions_->Supprimer([this] { BtnSupprimerClick(); }, BtnSupprimer);
    actions_->DoubleClic(GrdContacts);
    RelierGarde(BtnMailing, &QPushButton::clicked, this, &TFrmContactClient::BtnMailingClick);
    RelierGarde(BtnExporter, &QPushButton::clicked, this, &TFrmContactClient::BtnExporterClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(GrdContacts, &QTableView::clicked, this, [this] { EtatBoutons(); });
    md_->RafraichirListe = [this] { EtatBoutons(); };

    auto* haut = new QHBoxLayout;
    haut->addLayout(recherches, 1);
    haut->setAlignment(recherches, Qt::AlignBottom); // each label just above its box
    haut->addWidget(RgActif);
    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnSupprimer, BtnMailing, BtnExporter, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addWidget(GrdContacts, 1);
    layout->addLayout(bas);
    QWidget* ordre[] = {EdRechCode,       EdRechRaisoc, EdRechNom,        EdRechTel,
                        EdRechFax,        EdRechPort,   RgActif->Item(0), RgActif->Item(1),
                        RgActif->Item(2), GrdContacts,  BtnCreer,         BtnModifier,
                        BtnSupprimer,     BtnMailing,   BtnExporter,      BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    resize(1180, 620);
    AfficherHint(*this, ccBulles());
}

TFrmContactClient::~TFrmContactClient() {
    md_->RafraichirListe = nullptr;
}

void TFrmContactClient::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (ouvert_)
        return;
    ouvert_ = true;
    DataAware::Guarded([this] { Filtrer(); });
}

void TFrmContactClient::Filtrer() {
    TFiltreContacts f;
    f.statut = RgActif->ItemIndex() == 0   ? TStatutContacts::Tous
               : RgActif->ItemIndex() == 2 ? TStatutContacts::Inactifs
                                           : TStatutContacts::Actifs;
    f.code = EdRechCode->text();
    f.raisoc = EdRechRaisoc->text();
    f.nom = EdRechNom->text();
    f.tel = EdRechTel->text();
    f.fax = EdRechFax->text();
    f.port = EdRechPort->text();
    md_->Filtrer(f);
    EtatBoutons();
}

void TFrmContactClient::EtatBoutons() {
    Navigation.Etat(md_->TblContactCli);
    actions_->Etat();
    const bool lignes = md_->TblContactCli->Active() && !md_->TblContactCli->IsEmpty();
    BtnMailing->setEnabled(lignes);
    BtnExporter->setEnabled(lignes);
}

void TFrmContactClient::BtnCreerClick() {
    md_->TblContactCli->Insert();
    TFrmAjoutModContactClient(*md_, this).exec();
}

void TFrmContactClient::BtnModifierClick() {
    md_->TblContactCli->Edit();
    TFrmAjoutModContactClient(*md_, this).exec();
}

void TFrmContactClient::BtnSupprimerClick() {
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de ce contact client ?"), QString()))
        return;
    md_->Supprimer();
}

void TFrmContactClient::BtnMailingClick() {
    HourglassGuard sablier;
    const QString adresse = TexteChamp(*md_->TblContactCli, "CLI_MAIL").trimmed();
    if (adresse.isEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucun destinataire trouvé"));
        return;
    }
    if (ParamEnt->EntMail().trimmed().isEmpty()) {
        MessageDlgErreur(QStringLiteral("Vous devez paramétrer votre adresse courriel dans le paramétrage de "
                                        "l'application afin de pouvoir envoyer des mailings"));
        return;
    }
    MailSortant mail;
    mail.destinataires = adresse;
    mail.sujet = QStringLiteral("[") + ParamEnt->EntRaisoc() + QStringLiteral("] - Contact");
    ServicesMessagerie().EnvoyerMail(mail);
}

void TFrmContactClient::BtnExporterClick() {
    OuvrirExportContacts(this);
}

TFrmAjoutModContactClient::TFrmAjoutModContactClient(TMDContactClient& md, QWidget* parent)
    : TFrmEntreeContact("FrmAjoutModContactClient", QStringLiteral("Ajout / Modification contact client"),
                        *md.TblContactCli, *md.TblContactCli,
                        QStringLiteral("Destinataire des factures, BdC & devis à envoyer par mail"), true,
                        parent),
      md_(&md) {
    md_->MontrerControle = [this](const QString& controle) { MontrerControle({}, controle); };
}

TFrmAjoutModContactClient::~TFrmAjoutModContactClient() {
    md_->MontrerControle = nullptr;
}

void AjouterContactClient(const QString& codeClient, QWidget* parent) {
    TMDContactClient md;
    md.FiltrerClient(codeClient);
    md.TblContactCli->Insert();
    EcrireChamp(*md.TblContactCli, "CLI_CODE", codeClient);
    QPointer<TFrmAjoutModContactClient> fenetre;
    CreerFicheSelect(fenetre, [&] { return new TFrmAjoutModContactClient(md, parent); });
}

TFrmDetailContactNote1::TFrmDetailContactNote1(TSQuery& contacts, QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmDetailContactNote1"));
    setWindowTitle(QStringLiteral("Contacts"));
    EchapFerme(Fermeture::Reject);
    auto* titre = new QLabel(QStringLiteral("Liste des contacts"), this);
    titre->setObjectName(QStringLiteral("LblListeContacts"));
    titre->setStyleSheet(QStringLiteral("color: #FF80FF; font-family: Arial; font-size: 12pt;"));
    LstContacts = new QListWidget(this);
    LstContacts->setObjectName(QStringLiteral("LstContacts"));
    LstContacts->setAlternatingRowColors(false);
    int i = 0;
    for (contacts.First(); !contacts.Eof(); contacts.Next(), ++i) {
        auto* item = new QListWidgetItem(TexteChamp(contacts, "CLI_INTERLOCUTEUR") + QLatin1Char('\n') +
                                             TexteChamp(contacts, "TELPHONIE") + QLatin1Char('\n') +
                                             TexteChamp(contacts, "E_MAIL_AFF"),
                                         LstContacts);
        item->setSizeHint(QSize(0, 50));
        // every other item on a half-transparent white
        if (i % 2 == 1)
            item->setBackground(QColor(255, 255, 255, 150));
    }
    contacts.First();
    if (LstContacts->count() > 0)
        LstContacts->setCurrentRow(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titre);
    layout->addWidget(LstContacts, 1);
    resize(560, 360);
}
