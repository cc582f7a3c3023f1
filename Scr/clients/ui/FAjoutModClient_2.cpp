// The client card: its opening and showing, the side list of its pages, its size, and the save,
// cancel and close of the client.
#include "clients/ui/FAjoutModClient_2.h"
#include "clients/ui/FAjoutModClient_2Interne.h"

#include "clients/core/HistoriqueClient.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "db/procedures/Reglements.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Dataset.h"
#include "platform/data/StoredProc.h"
#include "platform/os/Clock.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/TParamFidelite.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/ui/ControlesLies.h"
#include "settings/ui/RadioGroup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace FicheClient;

QPointer<TFrmAjoutModClient_2> FrmAjoutModClient_2;

namespace {

constexpr int kLargeur = 994;
constexpr int kHauteur = 572;
// Below that screen height the card scrolls.
constexpr int kHauteurEcranMin = 717;
constexpr int kLargeurAscenseur = 17;

// The side list's entries, in their order; "Carte géographique" has no page.
struct EntreeMenu {
    const char* texte;
    QWidget* TFrmAjoutModClient_2::*page;
};
const EntreeMenu kMenu[] = {
    {"Adresse", &TFrmAjoutModClient_2::AdvGeneral},
    {"Adr. Facturation", &TFrmAjoutModClient_2::AdvAdresseFact},
    {"Adr. livraison", &TFrmAjoutModClient_2::AdvAdrLivraison},
    {"Compléments", &TFrmAjoutModClient_2::AdvComplements},
    {"Contacts", &TFrmAjoutModClient_2::AdvContact},
    {"Service à la Personne", &TFrmAjoutModClient_2::AdvCliSAP},
    {"Historique", &TFrmAjoutModClient_2::AdvHistorique},
    {"Suivi / Assistance", &TFrmAjoutModClient_2::AdvSuiviAss},
    {"Notes", &TFrmAjoutModClient_2::AdvNotes},
    {"Carte géographique", nullptr},
    {"Documents", &TFrmAjoutModClient_2::AdvDocuments},
    {"Programme fidelité", &TFrmAjoutModClient_2::AdvFidelite},
};
constexpr int kEntreeCarte = 9;

const QString kCarteDesactivee = QStringLiteral(
    "En raison d'une modification par Google des accès à son API, cette fonctionnalité a été temporairement "
    "désactivée");

TDataSource* source(QObject* parent, TDataSet* ds) {
    auto* s = new TDataSource(parent);
    s->SetDataSet(ds);
    return s;
}

void rouvrir(TDataSet* ds) {
    if (!ds)
        return;
    ds->Close();
    ds->Open();
}

} // namespace

TFrmAjoutModClient_2::TFrmAjoutModClient_2(QWidget* parent) : TForm(parent), md_(MdClient) {
    if (!md_)
        throw EDatabaseError(QStringLiteral("Le module des clients n'est pas ouvert"));
    setObjectName(QStringLiteral("FrmAjoutModClient_2"));
    setWindowTitle(QStringLiteral("Fiche Client"));
    setKeyPreview(true);
    dsClient_ = source(this, md_->TblClient);
    dsSiege_ = source(this, md_->TblCliAdrSiege);
    dsAdr_ = source(this, md_->TblCliAdr);
    dsAdrFact_ = source(this, md_->TblCliAdrFact);
    dsTel_ = source(this, md_->TblCliTel);
    dsContacts_ = source(this, md_->TblContactCli);
    dsSAP_ = source(this, md_->TblcliSAP);
    dsNote_ = source(this, md_->TblSuiviNote);
    dsSuivis_ = source(this, md_->TblSuiviCli);
    dsDocuments_ = source(this, md_->QrDocuments);
    dsFidelite_ = source(this, md_->QrFidClient);
    dsFactClient_ = source(this, md_->CdsFactClient);
    dsCatJur_ = source(this, md_->QrCatJur);
    dsProspect_ = source(this, md_->QrProspect);
    dsOrigine_ = source(this, md_->QrOrigine);
    dsPays_ = source(this, md_->QrPays);
    dsTypePaiement_ = source(this, md_->QrTypePaiement);
    dsLettreVoie_ = source(this, md_->QrSAPLettreVoie);
    dsTypeVoie_ = source(this, md_->QrSAPTypeVoie);
    construireRecherchesCP();
    construire();
    relierAdresses();
    relierPages();
    relierSAP();
    ordreTabulation();
    FrmAjoutModClient_2 = this;
    md_->Carte = this;
    md_->RafraichirContacts = [this] { ActualiserBoutonsContacts(); };
    md_->RafraichirFidelite = [this] { ActualiserBoutonsFidelite(); };
    construit_ = true;
    FormCreate();
}

TFrmAjoutModClient_2::~TFrmAjoutModClient_2() {
    // Whatever the way out, what was not saved goes.
    if (md_ && EnEdition(md_->TblClient))
        annulerSaisies();
    if (md_) {
        rendreRecherchesCP();
        if (md_->Carte == this)
            md_->Carte = nullptr;
        md_->RafraichirContacts = nullptr;
        md_->RafraichirFidelite = nullptr;
    }
}

TDataSet* TFrmAjoutModClient_2::contacts() const {
    return md_->TblContactCli;
}
TDataSet* TFrmAjoutModClient_2::suivis() const {
    return md_->TblSuiviCli;
}
TDataSet* TFrmAjoutModClient_2::documents() const {
    return md_->QrDocuments;
}
TDataSet* TFrmAjoutModClient_2::fidelite() const {
    return md_->QrFidClient;
}
TDataSet* TFrmAjoutModClient_2::factClient() const {
    return md_->CdsFactClient;
}

void TFrmAjoutModClient_2::construire() {
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("PnlContenu"));
    LstMenu = new QListWidget(contenu);
    LstMenu->setObjectName(QStringLiteral("LstMenu"));
    for (const EntreeMenu& e : kMenu)
        LstMenu->addItem(QString::fromUtf8(e.texte));
    LstMenu->setFixedWidth(185);
    LstMenu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstMenu->setStyleSheet(
        QStringLiteral("QListWidget { background: #f2f2f2; font-size: 11pt; } "
                       "QListWidget::item { padding: 6px; } "
                       "QListWidget::item:selected { background: #00c2f2; color: white; }"));
    PcPages = new QStackedWidget(contenu);
    PcPages->setObjectName(QStringLiteral("PcPages"));
    for (QWidget* page :
         {pageAdresse(), pageAdresseFact(), pageAdresseLivraison(), pageComplements(), pageContacts(),
          pageSAP(), pageHistorique(), pageSuivis(), pageNotes(), pageDocuments(), pageFidelite()})
        PcPages->addWidget(page);

    BtnEnregistrer = bouton(contenu, "BtnEnregistrer", QStringLiteral("Enregistrer"));
    BtnEnregistrer->setToolTip(QStringLiteral("Enregistrer la saisie"));
    BtnAnnuler = bouton(contenu, "BtnAnnuler", QStringLiteral("Annuler"));
    BtnAnnuler->setToolTip(QStringLiteral("Annuler la saisie"));
    BtnFermer = bouton(contenu, "BtnFermer", QStringLiteral("Fermer"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    for (QPushButton* b : {BtnAnnuler, BtnFermer})
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnFermer);
    auto* droite = new QVBoxLayout;
    droite->addWidget(PcPages, 1);
    droite->addLayout(bas);
    auto* h = new QHBoxLayout(contenu);
    h->addWidget(LstMenu);
    h->addLayout(droite, 1);
    contenu->setFixedSize(kLargeur, kHauteur);

    auto* defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("ScbFiche"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidget(contenu);
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->addWidget(defilement);

    connect(LstMenu, &QListWidget::currentRowChanged, this, [this](int i) { LstMenuChange(i); });
    connect(PcPages, &QStackedWidget::currentChanged, this, [this] { PcPagesChange(); });
    connect(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModClient_2::BtnEnregistrerClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModClient_2::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &TFrmAjoutModClient_2::BtnFermerClick);
    ajusterTaille();
}

void TFrmAjoutModClient_2::ajusterTaille() {
    auto* defilement = findChild<QScrollArea*>(QStringLiteral("ScbFiche"));
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    const int hauteurEcran = ecran ? ecran->availableGeometry().height() : kHauteurEcranMin + 1;
    if (hauteurEcran > kHauteurEcranMin) {
        defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFixedSize(kLargeur, kHauteur);
    } else {
        // Room for the vertical scroll bar, the screen's height; the widening is done once.
        defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setFixedSize(kLargeur + kLargeurAscenseur, hauteurEcran);
    }
}

// --- opening

void TFrmAjoutModClient_2::FormCreate() {
    FSqlDocuments = md_->QrDocuments->SQL();
    for (TDataSet* ds :
         std::initializer_list<TDataSet*>{md_->QrTypeClient, md_->QrPays, md_->QrCatJur, md_->QrTypePaiement,
                                          md_->QrProspect, md_->QrOrigine})
        rouvrir(ds);
    for (TSDBLookupComboBox* c :
         {EdCatJur, EdPays, EdPaysFact, EdPaysLiv, EdModePaiement, EdProspect, EdOrigine})
        c->RefreshList();
    // The satellites of the client (or of the new code), in the state of the client row: an edit
    // of a missing row creates it.
    md_->OuvrirSatellites();
    FiltrerDocuments();
    for (TDataSet* ds : std::initializer_list<TDataSet*>{md_->TblCliAdr, md_->TblCliAdrSiege,
                                                         md_->TblCliAdrFact, md_->TblCliTel}) {
        if (!EnEdition(ds))
            ds->Edit();
    }
    EdCodePostal->show();
    EdVille->show();
    EdListCP->hide();
    EdListVille->hide();
    ActiverMiseEnForme(false);
    if (md_->TblcliSAP->IsEmpty())
        md_->TblcliSAP->Insert();
}

void TFrmAjoutModClient_2::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TFrmAjoutModClient_2::FormShow() {
    affichage_ = true;
    {
        const QSignalBlocker bloque(LstMenu);
        const QSignalBlocker bloquePages(PcPages);
        LstMenu->setCurrentRow(0);
        PcPages->setCurrentWidget(AdvGeneral);
    }
    ActiverAdresseSiege(!ChampVrai(*md_->TblCliAdrSiege, "ADR_INCONNUE"));
    {
        const QSignalBlocker bloque(CbxAdrInconnue);
        CbxAdrInconnue->setChecked(ChampVrai(*md_->TblCliAdrSiege, "ADR_INCONNUE"));
    }
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    for (QWidget* w : std::initializer_list<QWidget*>{EdCodePostal, EdVille, EdCPLiv, EdVilleLiv})
        w->show();
    for (QComboBox* c : {EdListCP, EdListVille, EdListCPLiv, EdListVilleLiv})
        c->hide();
    AfficherSolde();
    FDateDebHisto = DebutHistoriqueComplet();
    FDateFinHisto = Clock::now();
    FImpayesSeuls = false;
    FSoldeHisto = 0;
    AfficherPeriode();
    RgCivilite->SetItemIndex(md_->TblClient->FieldByName(QStringLiteral("CIVILITE")).AsInteger());
    setWindowTitle(md_->TblClient->State() == TDataSetState::dsInsert
                       ? QStringLiteral("Fiche client - Ajout d'un nouveau client")
                       : QStringLiteral("Fiche Client - Modification d'un client"));
    ActualiserBoutonsContacts();
    ActualiserBoutonsSuivis();
    actualiserNavigation(NavHistorique, factClient());
    CbxTaille->setCurrentText(QStringLiteral("11"));
    ChargerNoteAffichage();
    affichage_ = false;
    EdCatJur->setFocus();
}

void TFrmAjoutModClient_2::AfficherSolde() {
    // The balance of the whole history, as the history window shows it.
    double solde = 0;
    try {
        solde = Bdd::SOLDE_CLIENT({.CLI_CODE = TexteChamp(*md_->TblClient, "CLI_CODE")}).MONTANT;
    } catch (const std::exception& e) {
        LblSolde->clear();
        MessageDlgErreur(QString::fromUtf8(e.what()));
        return;
    }
    LblSolde->setText(core::formatFloat(kFormatSolde, solde));
    // Zero or more in the house green, a debt in red.
    LblSolde->setStyleSheet(solde >= 0 ? QStringLiteral("color: rgb(204, 219, 70); font-weight: bold;")
                                       : QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
}

// --- pages

void TFrmAjoutModClient_2::LstMenuChange(int index) {
    if (index < 0 || index >= int(std::size(kMenu)))
        return;
    if (index == kEntreeCarte) {
        MessageDlgInfo(kCarteDesactivee);
        const QSignalBlocker bloque(LstMenu);
        LstMenu->setCurrentRow(PcPages->currentIndex() < kEntreeCarte ? PcPages->currentIndex()
                                                                      : PcPages->currentIndex() + 1);
        return;
    }
    QWidget* page = this->*kMenu[index].page;
    if (page == AdvFidelite && ParamFid && !ParamFid->FidActif1() && !ParamFid->FidActif2())
        MessageDlgInfo(QStringLiteral("Vous n'avez pas paramétré de programme fidelité pour vos clients"));
    PcPages->setCurrentWidget(page);
}

void TFrmAjoutModClient_2::PcPagesChange() {
    // Each page's entry step, whichever way the page is reached; the side list shows it.
    QWidget* page = PcPages->currentWidget();
    for (int i = 0; i < int(std::size(kMenu)); ++i)
        if (kMenu[i].page && this->*kMenu[i].page == page && LstMenu->currentRow() != i) {
            const QSignalBlocker bloque(LstMenu);
            LstMenu->setCurrentRow(i);
        }
    if (page == AdvHistorique)
        AfficherHistorique();
    else if (page == AdvAdrLivraison)
        AppliquerChoixAdresse(false, md_->TblClient->FieldByName(QStringLiteral("CLI_ADR_F")).AsInteger());
    else if (page == AdvAdresseFact)
        AppliquerChoixAdresse(true, md_->TblClient->FieldByName(QStringLiteral("CLI_ADR_FACT")).AsInteger());
    else if (page == AdvNotes)
        ChargerNote();
    else if (page == AdvDocuments)
        ActualiserBoutonsDocuments();
    else if (page == AdvFidelite)
        ChargerFidelite();
    else if (page == AdvSuiviAss)
        ActualiserBoutonsSuivis();
    else if (page == AdvContact)
        ActualiserBoutonsContacts();
    else if (page == AdvCliSAP)
        ChargerPageSAP();
}

void TFrmAjoutModClient_2::MontrerControle(const QString& page, const QString& controle) {
    if (!page.isEmpty()) {
        for (int i = 0; i < int(std::size(kMenu)); ++i) {
            if (kMenu[i].page && (this->*kMenu[i].page)->objectName() == page) {
                // The check's page shows as it stands: its entry step would redo what the check
                // has just read.
                const QSignalBlocker bloque(LstMenu);
                const QSignalBlocker bloquePages(PcPages);
                LstMenu->setCurrentRow(i);
                PcPages->setCurrentIndex(PcPages->indexOf(this->*kMenu[i].page));
                break;
            }
        }
    }
    if (controle.isEmpty())
        return;
    if (auto* w = findChild<QWidget*>(controle)) {
        // A radio group takes the focus on its first choice.
        if (auto* g = qobject_cast<TRadioGroup*>(w); g && g->Count() > 0)
            w = g->Item(std::max(0, g->ItemIndex()));
        w->setFocus();
    }
}

void TFrmAjoutModClient_2::actualiserNavigation(const Navigation& n, TDataSet* ds) const {
    const bool vide = !ds || !ds->Active() || ds->IsEmpty();
    const bool premier = vide || ds->RecNo() <= 1;
    const bool dernier = vide || ds->RecNo() >= ds->RecordCount();
    n.premier->setEnabled(!premier);
    n.precedent->setEnabled(!premier);
    n.suivant->setEnabled(!dernier);
    n.dernier->setEnabled(!dernier);
}

// --- save, cancel, close

bool TFrmAjoutModClient_2::enregistrer() {
    TDataSet& client = *md_->TblClient;
    if (client.State() == TDataSetState::dsBrowse)
        client.Edit();
    // A note made by a visit of its page and left blank is no note.
    TDataSet& note = *md_->TblSuiviNote;
    if (note.State() == TDataSetState::dsInsert && EdNote->document()->isEmpty() &&
        !ChampVrai(note, "CLI_NOTE_RAPPEL"))
        note.Cancel();
    try {
        // The option off: the personal-services row goes with the save (a registered client keeps
        // it).
        if (md_->TblcliSAP->Active() && !md_->TblcliSAP->IsEmpty() && !ChampVrai(*md_->TblcliSAP, "ACTIF"))
            md_->RetirerCliSAP();
        md_->EnregistrerClient();
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        MessageDlgErreur(QString::fromUtf8(e.what()));
        return false;
    }
    enregistre_ = true;
    Refreshe(client, {QStringLiteral("CLI_CODE")});
    return true;
}

void TFrmAjoutModClient_2::BtnEnregistrerClick() {
    if (!enregistrer())
        return;
    accept();
    if (md_->RafraichirListe)
        md_->RafraichirListe();
}

void TFrmAjoutModClient_2::annulerSaisies() {
    md_->AnnulerClient();
}

void TFrmAjoutModClient_2::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Voulez-vous annuler votre saisie ?"), QString()))
        return;
    annulerSaisies();
    reject();
}

void TFrmAjoutModClient_2::BtnFermerClick() {
    if (MessageDlgInfoAsk(QStringLiteral("Attention des modifications sont en cours sur la fiche client"),
                          QStringLiteral("Voulez-vous les enregistrer avant de fermer la fenêtre ?"))) {
        BtnEnregistrerClick();
        return;
    }
    annulerSaisies();
    reject();
}

void TFrmAjoutModClient_2::reject() {
    // Escape and the window's own close go through "Fermer"; "Annuler" and "Fermer" end here.
    if (md_ && EnEdition(md_->TblClient))
        annulerSaisies();
    TForm::reject();
}

void TFrmAjoutModClient_2::closeEvent(QCloseEvent* e) {
    if (md_ && EnEdition(md_->TblClient) && !enregistre_) {
        // The title bar's close asks as "Fermer" does.
        e->ignore();
        BtnFermerClick();
        return;
    }
    TForm::closeEvent(e);
}

bool TFrmAjoutModClient_2::FormKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        BtnFermerClick();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter moves on, as the tab key does; in the note it starts a new line.
        QWidget* focus = focusWidget();
        if (qobject_cast<QTextEdit*>(focus) || qobject_cast<QPushButton*>(focus) ||
            qobject_cast<QToolButton*>(focus) || qobject_cast<QTableView*>(focus) || focus == CbxTaille ||
            (focus && focus->parentWidget() == CbxTaille))
            return false;
        focusNextChild();
        return true;
    }
    return false;
}
