#include "companion/ui/attestations/FSelAttestationFiscaleSP.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Attente.h"
#include "common/ui/ExporterPDF.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/ModelesMail.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/core/attestations/AttestationsFiscales.h"
#include "companion/ui/attestations/FEAttestationFiscale.h"
#include "companion/ui/attestations/FLstMailAEnvoyer.h"
#include "personalservices/core/MFacturesSP.h"
#include "personalservices/ui/FSelAttestationFiscaleSP.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sap {

namespace {

QPointer<TFrmSelAttestationFiscaleSP> FrmSelAttestationFiscaleSP;
QPointer<TFrmLstMailAEnvoyer> FrmLstMailAEnvoyer;
QPointer<TFrmLstAttestationMail> FrmLstAttestationMail;

int afEchelle(const QWidget* w, int unites) {
    return unites * (w ? w->logicalDpiY() : 96) / 96;
}

} // namespace

TFrmSelAttestationFiscaleSP::TFrmSelAttestationFiscaleSP(QWidget* parent)
    : TFenetreCompagnon(parent), md_(new TMdAttestationFiscaleSP(this)) {
    setObjectName(QStringLiteral("FrmSelAttestationFiscaleSP"));
    Titre(QStringLiteral("Attestations fiscales - Service à la personne"));
    setWindowTitle(QStringLiteral("Attestations fiscales services à la personne"));
    ActImprimer =
        CreerAction("ActImprimer", QStringLiteral("IMPRIMER"), QStringLiteral("icone-imprimer-black"));
    ActImprimer->setToolTip(QStringLiteral("Imprimer les attestations fiscales"));
    ActGenerer = CreerAction("ActGenerer", QStringLiteral("GENERER ATTESTATIONS (PDF)"),
                             QStringLiteral("Attestation fiscales"));
    ActGenerer->setToolTip(QStringLiteral("Générer les attestations fiscales (1 fichier PDF par client)"));
    ActEnvoyerMail = CreerAction("ActEnvoyerMail", QStringLiteral("ENVOYER PAR MAIL"),
                                 QStringLiteral("icone-envoyer-black"));
    ActEnvoyerMail->setToolTip(QStringLiteral("Envoyer par courriel les attestations fiscales générées"));
    ActMailAEnvoyer = CreerAction("ActMailAEnvoyer", QStringLiteral("MAILS A ENVOYER"),
                                  QStringLiteral("icone-mails-black"));
    ActMailAEnvoyer->setToolTip(QStringLiteral("Voir les attestations fiscales à envoyer"));
    ActLstAttestationMail = CreerAction("ActLstAttestationMail", QStringLiteral("LISTE MAILS ENVOYES"),
                                        QStringLiteral("BtnInfosDDE"));
    ActLstAttestationMail->setToolTip(QStringLiteral("Voir les attestations fiscales envoyées par courriel"));
    ActFermer = CreerAction("ActFermer", QStringLiteral("FERMER"), QStringLiteral("icone-on-off-black"));
    ActFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    Menu({{ActImprimer, ActGenerer}, {ActEnvoyerMail, ActMailAEnvoyer, ActLstAttestationMail}, {ActFermer}});
    EchapFerme(Fermeture::Close);

    PnlSelection = new QFrame(Contenu());
    PnlSelection->setObjectName(QStringLiteral("PnlSelection"));
    CbxAnnee = new QComboBox(PnlSelection);
    CbxAnnee->setObjectName(QStringLiteral("CbxAnnee"));
    CbxAnnee->setToolTip(QStringLiteral("Sélectionner l'année des attestations fiscales"));
    CbxAnnee->setFixedWidth(100);
    RGSelectionClient = new TRadioGroup(
        QStringLiteral("RGSelectionClient"), QStringLiteral("Sélection Clients"),
        {QStringLiteral("Tous les clients"), QStringLiteral("Sélectionner les clients")}, PnlSelection, 2);
    RGSelectionClient->SetItemIndex(0);
    LstClient = new QTreeWidget(PnlSelection);
    LstClient->setObjectName(QStringLiteral("LstClient"));
    LstClient->setColumnCount(2);
    LstClient->setHeaderLabels({QStringLiteral("Code Client"), QStringLiteral("Raison Sociale")});
    LstClient->setColumnWidth(0, 150);
    LstClient->setColumnWidth(1, 393);
    LstClient->setRootIsDecorated(false);
    LstClient->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstClient->hide();
    // a ticked client is the list's selected row, a cleared one is not
    connect(LstClient, &QTreeWidget::itemChanged, this, [](QTreeWidgetItem* item, int colonne) {
        if (colonne == 0)
            item->setSelected(item->checkState(0) == Qt::Checked);
    });
    auto* l = new QVBoxLayout(PnlSelection);
    auto* annee = new QHBoxLayout;
    annee->addWidget(new QLabel(QStringLiteral("Année"), PnlSelection));
    annee->addWidget(CbxAnnee);
    annee->addStretch();
    l->addLayout(annee);
    l->addWidget(RGSelectionClient);
    l->addWidget(LstClient, 1);
    l->addStretch(0);
    auto* corps = new QVBoxLayout(Contenu());
    corps->setContentsMargins(12, 12, 12, 12);
    corps->addWidget(PnlSelection);
    corps->addStretch();

    RelierGarde(ActImprimer, &QAction::triggered, this, [this] { ActImprimerExecute(); });
    RelierGarde(ActGenerer, &QAction::triggered, this, [this] { ActGenererExecute(); });
    RelierGarde(ActEnvoyerMail, &QAction::triggered, this, [this] { ActEnvoyerMailExecute(); });
    RelierGarde(ActMailAEnvoyer, &QAction::triggered, this, [this] { ActMailAEnvoyerExecute(); });
    RelierGarde(ActLstAttestationMail, &QAction::triggered, this, [this] { ActLstAttestationMailExecute(); });
    RelierGarde(ActFermer, &QAction::triggered, this, [this] { close(); });
    RelierGarde(CbxAnnee, &QComboBox::currentIndexChanged, this, [this] {
        if (!premier_)
            InitGrid();
    });
    RelierGarde(RGSelectionClient, &TRadioGroup::Click, this, [this](int) { InitGrid(); });
    resize(760, afEchelle(this, 430));
}

void TFrmSelAttestationFiscaleSP::showEvent(QShowEvent* e) {
    TFenetreCompagnon::showEvent(e);
    if (!premier_)
        return;
    Garde([] {
        TFrmAttenteChargement attente;
        attente.setTexte(QStringLiteral("Péparation de la génération des attestations..."));
        attente.show();
        attente.repaint();
        TMdFacturesSP::MajInterventions();
    })();
    const int courante = Clock::today().year();
    for (int a = courante; a > courante - 6; --a)
        CbxAnnee->addItem(QString::number(a));
    CbxAnnee->setCurrentIndex(0);
    premier_ = false;
    dimensionner(false);
    Garde([this] {
        InitGrid();
        TSQuery& ent = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
        ent.Close();
        ent.Open();
    })();
}

void TFrmSelAttestationFiscaleSP::dimensionner(bool liste) {
    PnlSelection->setFixedHeight(afEchelle(this, liste ? 355 : 320));
    resize(width(), afEchelle(this, liste ? 505 : 430));
}

bool TFrmSelAttestationFiscaleSP::InitGrid() {
    if (CbxAnnee->currentIndex() < 0) {
        MessageDlgErreur(QStringLiteral("Vous devez sélectionner l'année avant de sélectionner vos clients"));
        CbxAnnee->setFocus();
        return false;
    }
    md_->ChargerClients(CbxAnnee->currentText().toInt());
    const bool choisir = RGSelectionClient->ItemIndex() == 1;
    LstClient->setVisible(choisir);
    LstClient->setEnabled(choisir);
    dimensionner(choisir);
    if (choisir)
        InitListView();
    return true;
}

void TFrmSelAttestationFiscaleSP::InitListView() {
    RemplirListeClientsSP(LstClient, md_->Clients());
}

QList<ClientAttestation> TFrmSelAttestationFiscaleSP::ClientsChoisis() const {
    return RGSelectionClient->ItemIndex() != 1 ? md_->Clients() : ClientsCochesSP(LstClient);
}

int TFrmSelAttestationFiscaleSP::CalculAttestation(bool unitaire) {
    const int annee = CbxAnnee->currentText().toInt();
    TDataSet& lignes = TMdAttestationFiscaleSP::Attestations();
    md_->ChargerClients(annee);
    int fichiers = 0;
    std::function<void(const ClientAttestation&)> parClient;
    std::optional<EcritureGroupeePDF> groupe;
    QList<AttestationAEnvoyer> aMettreEnFile;
    if (unitaire) {
        groupe.emplace();
        parClient = [&](const ClientAttestation& c) {
            TFrmAttenteValidation attente;
            attente.setTexte(QStringLiteral("Génération de l'attestation fiscale de ") + c.raisonSociale);
            attente.show();
            attente.repaint();
            // each file holds its client's certificate alone
            const auto vider =
                qScopeGuard([&lignes] { static_cast<TClientDataSet&>(lignes).EmptyDataSet(); });
            lignes.First();
            const double cesu = lignes.FieldByName(QStringLiteral("MNT_CESU")).AsFloat();
            const double cesuP = lignes.FieldByName(QStringLiteral("MNT_CESU_P")).AsFloat();
            TFrmEAttestationFiscale etat(this, QString::number(annee));
            const QString chemin = CheminAttestationFiscale(c.raisonSociale, annee);
            ExporterPDF(*etat.frxAttestationFiscales, QFileInfo(chemin).absolutePath(),
                        QFileInfo(chemin).fileName());
            ++fichiers;
            aMettreEnFile.append({c.code, c.raisonSociale, annee, chemin, cesu, cesuP});
        };
    }
    // The certificates are read in one transaction; each mail is queued in one of its own
    // afterwards, those of the files written before a failure too.
    int avecLignes = 0;
    try {
        avecLignes = md_->Calculer(annee, ClientsChoisis(), parClient);
    } catch (...) {
        for (const AttestationAEnvoyer& a : std::as_const(aMettreEnFile))
            MettreEnFileAttestation(a);
        throw;
    }
    groupe.reset();
    for (const AttestationAEnvoyer& a : std::as_const(aMettreEnFile))
        MettreEnFileAttestation(a);
    if (unitaire)
        MessageDlgInfo(QString::number(fichiers) +
                       QStringLiteral(" attestations fiscales ont été générées dans le répertoire : ") +
                       WorkFolder::path());
    return avecLignes;
}

void TFrmSelAttestationFiscaleSP::ActImprimerExecute() {
    CalculAttestation(false);
    if (TMdAttestationFiscaleSP::Attestations().IsEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucune attestation fiscale ne correspond à votre sélection"));
        return;
    }
    TFrmEAttestationFiscale etat(this, CbxAnnee->currentText());
    PrevisualiserEtat(*etat.frxAttestationFiscales, kCodeEtatAttestationsSAP, CbxAnnee->currentText(), {}, {},
                      {}, this);
}

void TFrmSelAttestationFiscaleSP::ActGenererExecute() {
    if (MessageDlgInfoAsk(
            QStringLiteral("Voulez-vous générer les attestations fiscales pour vos clients (1 fichier "
                           "PDF par client) ?"),
            QString()))
        CalculAttestation(true);
}

void TFrmSelAttestationFiscaleSP::ActEnvoyerMailExecute() {
    if (!MessageDlgInfoAsk(QuestionEnvoiAttestations(MailsAttestationEnAttente()), QString()))
        return;
    int envoyes = 0;
    {
        TFrmAttenteValidation attente;
        attente.show();
        setEnabled(false);
        const auto fin = qScopeGuard([this] { setEnabled(true); });
        EnvoyerMailsAttestation(MailsAttestationAEnvoyer(false),
                                LireModeleMail(QStringLiteral("MAIL_ATTESTATION_FISCALE")).copie, envoyes,
                                [&attente](const MailAttestation& m) {
                                    attente.setTexte(QStringLiteral("Envoi du mail pour : ") + m.courriel);
                                    attente.repaint();
                                });
    }
    MessageDlgInfo(MessageFinEnvoiAttestations(envoyes));
}

void TFrmSelAttestationFiscaleSP::ActMailAEnvoyerExecute() {
    setEnabled(false);
    const auto fin = qScopeGuard([this] { setEnabled(true); });
    CreerFicheSelect(FrmLstMailAEnvoyer, [this] { return new TFrmLstMailAEnvoyer(this); });
}

void TFrmSelAttestationFiscaleSP::ActLstAttestationMailExecute() {
    setEnabled(false);
    const auto fin = qScopeGuard([this] { setEnabled(true); });
    CreerFicheSelect(FrmLstAttestationMail, [this] { return new TFrmLstAttestationMail(this); });
}

void InstallerFenetresAttestations() {
    EnregistrerOuvreur(Ouvreurs::AttestationsFiscales, [](QWidget* parent) {
        CreerFicheSelect(FrmSelAttestationFiscaleSP,
                         [parent] { return new TFrmSelAttestationFiscaleSP(parent); });
    });
    // The preview's PDF: the certificates it shows, the year's lines still in memory.
    EnregistrerEtatPdf(
        kCodeEtatAttestationsSAP,
        {NomFichierEtat::Unique,
         [](const TValeursEtat& v) { return QStringLiteral("Attestations fiscales ") + v.Texte + ".pdf"; },
         [](QObject* owner, const TValeursEtat& v, bool) {
             auto etat = std::make_unique<TFrmEAttestationFiscale>(owner, v.Texte);
             rpt::Report* report = etat->frxAttestationFiscales;
             return EditionConstruite{std::move(etat), report};
         }});
}

} // namespace sap
