#include "personalservices/ui/FSelAttestationFiscaleSP.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Attente.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ExporterPDF.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "personalservices/core/MFacturesSP.h"
#include "personalservices/ui/FAideDeclaNOVA.h"
#include "personalservices/ui/FEAttestationFiscaleSP.h"
#include "personalservices/ui/FLstFacturesSP.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamGeneraux.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr unsigned kBleuGenerer = 0x9C5A18;

} // namespace

TFrmSelAttestationFiscaleSP::TFrmSelAttestationFiscaleSP(QWidget* parent)
    : TForm(parent), md_(new TMdAttestationFiscaleSP(this)) {
    setObjectName(QStringLiteral("FrmSelAttestationFiscaleSP"));
    setWindowTitle(QStringLiteral("Attestation fiscale - Services à la Personne"));
    setStyleSheet(QStringLiteral("TFrmSelAttestationFiscaleSP, QFrame#PnlSel { background: white; }"));
    EchapFerme(Fermeture::Reject);

    LblEntete =
        EnteteAnneeSP(this, QStringLiteral("Sélectionner <B>l'année</B> et <B>le ou les clients</B> pour "
                                           "les attestations fiscales "));
    CbxAnnee = ListeAnneesSP(this);
    RGSelectionClient = new TRadioGroup(
        QStringLiteral("RGSelectionClient"), QStringLiteral("Sélection Clients"),
        {QStringLiteral("Tous les clients"), QStringLiteral("Sélectionner les clients")}, this, 2);
    RGSelectionClient->SetItemIndex(0);
    PnlSel = new QFrame(this);
    PnlSel->setObjectName(QStringLiteral("PnlSel"));
    LstClient = new QTreeWidget(PnlSel);
    LstClient->setObjectName(QStringLiteral("LstClient"));
    LstClient->setColumnCount(2);
    LstClient->setHeaderLabels({QStringLiteral("Code Client"), QStringLiteral("Raison Sociale")});
    LstClient->headerItem()->setTextAlignment(1, Qt::AlignHCenter);
    LstClient->setColumnWidth(0, 150);
    LstClient->setColumnWidth(1, 393);
    LstClient->setRootIsDecorated(false);
    LstClient->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstClient->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstClient->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #E0E0E0; }"));
    // a ticked client becomes the current row
    connect(LstClient, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int colonne) {
        if (colonne == 0 && item->checkState(0) == Qt::Checked)
            LstClient->setCurrentItem(item);
    });
    auto* sel = new QVBoxLayout(PnlSel);
    auto* annee = new QHBoxLayout;
    annee->addWidget(new QLabel(QStringLiteral("Année"), PnlSel));
    annee->addWidget(CbxAnnee);
    annee->addStretch();
    sel->addLayout(annee);
    sel->addWidget(RGSelectionClient);
    sel->addWidget(LstClient, 1);
    // the room of the list, while it is hidden, stays below the choices
    sel->addStretch(0);

    BtnGenerer = Bouton(this, "BtnGenerer", QStringLiteral("Générer attestations"))
                     .bulle(QStringLiteral("Générer les attestions fiscales (1 fichier PDF par client)"))
                     .minimum(150, 34);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Valider"))
                         .bulle(QStringLiteral("Enregistrer votre saisie"))
                         .taille(90, 34);
    BtnAnnuler =
        Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).bulle(QStringLiteral("Annuler")).taille(90, 34);
    RelierGarde(BtnGenerer, &QPushButton::clicked, this, &TFrmSelAttestationFiscaleSP::BtnGenererClick);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this,
                &TFrmSelAttestationFiscaleSP::BtnEnregistrerClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(CbxAnnee, &QComboBox::currentIndexChanged, this, Garde([this] {
                if (!premier_)
                    ChargerClients();
            }));
    RelierGarde(RGSelectionClient, &TRadioGroup::Click, this, [this](int) { ChargerClients(); });

    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnGenerer);
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 15, 20, 15);
    layout->addWidget(LblEntete);
    layout->addWidget(PnlSel, 1);
    layout->addLayout(bas);
    setFixedWidth(670);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmSelAttestationFiscaleSP::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBouton(BtnGenerer, kBleuGenerer);
    if (!premier_)
        return;
    Garde([] {
        TFrmAttenteSP attente;
        attente.show();
        attente.repaint();
        TMdFacturesSP::MajInterventions();
    })();
    const int courante = Clock::today().year();
    for (int a = courante; a > courante - 6; --a)
        CbxAnnee->addItem(QString::number(a));
    CbxAnnee->setCurrentIndex(0);
    premier_ = false;
    Garde([this] { ChargerClients(); })();
}

bool TFrmSelAttestationFiscaleSP::ChargerClients() {
    if (CbxAnnee->findText(CbxAnnee->currentText()) < 0) {
        MessageDlgErreur(QStringLiteral("Vous devez sélectionner l'année avant de sélectionner vos clients"));
        CbxAnnee->setFocus();
        return false;
    }
    md_->ChargerClients(CbxAnnee->currentText().toInt());
    const bool choisir = RGSelectionClient->ItemIndex() == 1;
    LstClient->setVisible(choisir);
    LstClient->setEnabled(choisir);
    PnlSel->setFixedHeight(choisir ? 305 : 150);
    setFixedHeight(choisir ? 505 : 350);
    if (choisir)
        InitListView();
    return true;
}

void RemplirListeClientsSP(QTreeWidget* liste, const QList<ClientAttestation>& clients) {
    liste->clear();
    for (const ClientAttestation& c : clients) {
        auto* item = new QTreeWidgetItem(liste, {c.code, c.raisonSociale});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

QList<ClientAttestation> ClientsCochesSP(const QTreeWidget* liste) {
    QList<ClientAttestation> l;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* item = liste->topLevelItem(i); item->checkState(0) == Qt::Checked)
            l << ClientAttestation{item->text(0), item->text(1)};
    return l;
}

void TFrmSelAttestationFiscaleSP::InitListView() {
    RemplirListeClientsSP(LstClient, md_->Clients());
}

QList<ClientAttestation> TFrmSelAttestationFiscaleSP::ClientsChoisis() const {
    return RGSelectionClient->ItemIndex() != 1 ? md_->Clients() : ClientsCochesSP(LstClient);
}

int TFrmSelAttestationFiscaleSP::CalculAttestation(bool generer) {
    const int annee = CbxAnnee->currentText().toInt();
    TDataSet& lignes = TMdAttestationFiscaleSP::Attestations();
    if (!md_->TblClient->Active())
        md_->ChargerClients(annee);
    int fichiers = 0;
    std::function<void(const ClientAttestation&)> parClient;
    if (generer)
        parClient = [&](const ClientAttestation& c) {
            TFrmAttenteValidation attente;
            ++fichiers;
            attente.setTexte(QStringLiteral("Génération de l'attestation fiscale de ") + c.raisonSociale);
            attente.show();
            attente.repaint();
            struct Vider {
                TDataSet& l;
                ~Vider() { static_cast<TClientDataSet&>(l).EmptyDataSet(); }
            } vider{lignes};
            TFrmEAttestationFiscaleSPPDF etat(this, false, QString::number(annee));
            ExporterPDFAttestation(annee, c.raisonSociale, *etat.QRFactDev);
        };
    const int avecLignes = md_->Calculer(annee, ClientsChoisis(), parClient);
    if (generer) {
        const QString dossier = ParamChem ? ParamChem->WChemResultat() : QString();
        MessageDlgInfo(QString::number(fichiers) +
                       QStringLiteral(" attestations fiscales ont été générées dans le répertoire : ") +
                       dossier);
        if (AppContext.openFolder)
            AppContext.openFolder(dossier);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(dossier));
    }
    return avecLignes;
}

void TFrmSelAttestationFiscaleSP::BtnEnregistrerClick() {
    if (CbxAnnee->findText(CbxAnnee->currentText()) < 0 && !ChargerClients())
        return;
    CalculAttestation(false);
    if (TMdAttestationFiscaleSP::Attestations().IsEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucune attestation fiscale ne correspond à votre sélection"));
        return;
    }
    const std::optional<TChoixImpression> choix = ChoixImpression(this);
    if (!choix)
        return;
    TFrmEAttestationFiscaleSP etat(this, choix->NoirEtBlanc, CbxAnnee->currentText());
    TValeursEtat valeurs;
    valeurs.CodeEtat = QStringLiteral("FI");
    valeurs.Texte = CbxAnnee->currentText();
    SortirEtat(*etat.QRFactDev, choix->Choix, std::move(valeurs), this);
}

void TFrmSelAttestationFiscaleSP::BtnGenererClick() {
    if (CbxAnnee->findText(CbxAnnee->currentText()) < 0 && !ChargerClients())
        return;
    if (MessageDlgInfoAsk(
            QStringLiteral("Voulez-vous générer les attestations fiscales pour vos clients (1 fichier "
                           "PDF par client) ?"),
            QString()))
        CalculAttestation(true);
}
