// The client card: its opening and showing, the side list of its pages, its size, and the save,
// cancel and close of the client. The pages are classes of their own (FicheClient<Page>.h).
#include "clients/ui/FAjoutModClient_2.h"

#include "clients/ui/FicheClientAdresse.h"
#include "clients/ui/FicheClientAutreAdresse.h"
#include "clients/ui/FicheClientComplements.h"
#include "clients/ui/FicheClientContacts.h"
#include "clients/ui/FicheClientDocuments.h"
#include "clients/ui/FicheClientFidelite.h"
#include "clients/ui/FicheClientHistorique.h"
#include "clients/ui/FicheClientNotes.h"
#include "clients/ui/FicheClientSAP.h"
#include "clients/ui/FicheClientSuivis.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/Dataset.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/TParamFidelite.h"
#include "settings/core/TParamGeneraux.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace FicheClient;

// Being a QPointer, it turns null by itself when the card is destroyed, so the destructor does not
// touch it.
QPointer<TFrmAjoutModClient_2> FrmAjoutModClient_2;

namespace {

// Fixed size of the card's content in pixels, which is also the window's size when the screen is
// tall enough.
constexpr int kLargeur = 994;
constexpr int kHauteur = 572;
// Below that screen height the card scrolls.
constexpr int kHauteurEcranMin = 717;
// Added to the width when the card scrolls, so the bar does not cover the content: 994 + 17 =
// 1011.
constexpr int kLargeurAscenseur = 17;

// The side list's entries, in their order, with the component name of their page; "Carte
// géographique" has no page.
struct EntreeMenu {
    const char* texte;
    const char* page;
};
// The position in this table is the row in the list. The pages are stacked in the same order
// without the map entry, so rows 0 to 8 equal their page index and later rows are one higher:
// "Documents" is row 10 but page 9.
const EntreeMenu kMenu[] = {
    {"Adresse", "AdvGeneral"},
    {"Adr. Facturation", "AdvAdresseFact"},
    {"Adr. livraison", "AdvAdrLivraison"},
    {"Compléments", "AdvComplements"},
    {"Contacts", "AdvContact"},
    {"Service à la Personne", "AdvCliSAP"},
    {"Historique", "AdvHistorique"},
    {"Suivi / Assistance", "AdvSuiviAss"},
    {"Notes", "AdvNotes"},
    {"Carte géographique", nullptr},
    {"Documents", "AdvDocuments"},
    {"Programme fidelité", "AdvFidelite"},
};
// Must stay the row of the entry without a page. LstMenuChange returns on it before using the page
// name, as findChild with a null name would accept any child widget.
constexpr int kEntreeCarte = 9;

const QString kCarteDesactivee = QStringLiteral(
    "En raison d'une modification par Google des accès à son API, cette fonctionnalité a été temporairement "
    "désactivée");

// The filter slot of the module's postcode queries, for each of the three look-ups.
const QString kCondRechCP = QStringLiteral("WHERE CODE_POSTAL STARTING WITH :CODE_POSTAL");
// Both prefixes must match: with 69 and LY, a row 69001 LYON passes and a row 69100 VILLEURBANNE
// does not.
const QString kCondListeVille =
    QStringLiteral("WHERE CODE_POSTAL STARTING WITH :CODE_POSTAL AND VILLE STARTING WITH :VILLE");
const QString kCondCodePostaux = QStringLiteral("WHERE VILLE STARTING WITH :VILLE");

// The new text is made from the query's present text, so this has to start from the designed SQL;
// that is why the card keeps the three originals and puts them back when it goes.
void remplirFente(TSQuery* q, const QString& condition) {
    q->Close();
    q->SetSQL(AvecConditions(q->SQL(), condition));
}

// Closing first makes the open read the rows again; a null data set is passed over.
void rouvrir(TDataSet* ds) {
    if (!ds)
        return;
    ds->Close();
    ds->Open();
}

} // namespace

// The order matters. The postcode queries and their sources are prepared first, because the pages
// made by construire get them through IFicheClient. The tab order needs the finished pages, and
// FormCreate comes last, opening the data once the controls and the module's callbacks are in
// place.
TFrmAjoutModClient_2::TFrmAjoutModClient_2(TMdClient& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmAjoutModClient_2"));
    setWindowTitle(QStringLiteral("Fiche Client"));
    EchapAppelle([this] { BtnFermerClick(); });
    // Enter moves on, as the tab key does; in the note it starts a new line.
    EntreeAvance([this](QWidget* focus) {
        if (qobject_cast<QTextEdit*>(focus) || qobject_cast<QPushButton*>(focus) ||
            qobject_cast<QToolButton*>(focus) || qobject_cast<QTableView*>(focus))
            return false;
        // A page can also claim Enter for a control of its own.
        for (const Page& p : pages_)
            if (p.fiche->EntreePropre(focus))
                return false;
        return true;
    });
    construireRecherchesCP();
    construire();
    ordreTabulation();
    FrmAjoutModClient_2 = this;
    md_->Carte = this;
    // These callbacks capture the card and reach its pages, so they must not outlive it; the
    // destructor resets them.
    md_->RafraichirContacts = [this] { contacts_->ActualiserBoutons(); };
    md_->RafraichirFidelite = [this] { fidelite_->ActualiserBoutons(); };
    construit_ = true;
    FormCreate();
}

TFrmAjoutModClient_2::~TFrmAjoutModClient_2() {
    // Whatever the way out, what was not saved goes.
    if (EnEdition(md_->TblClient))
        annulerSaisies();
    rendreRecherchesCP();
    // Only its own registration is removed; if another card has registered since, that one stays.
    if (md_->Carte == this)
        md_->Carte = nullptr;
    md_->RafraichirContacts = nullptr;
    md_->RafraichirFidelite = nullptr;
}

void TFrmAjoutModClient_2::construireRecherchesCP() {
    // The texts are copied before the filters go in. The order of this list is the one
    // rendreRecherchesCP relies on to give each query its own text back.
    sqlCP_ = {md_->QrRechCP->SQL(), md_->QrListeVille->SQL(), md_->QrCodePostaux->SQL()};
    remplirFente(md_->QrRechCP, kCondRechCP);
    remplirFente(md_->QrListeVille, kCondListeVille);
    remplirFente(md_->QrCodePostaux, kCondCodePostaux);
    recherchesCP_ = {md_->QrRechCP, md_->QrListeVille, md_->QrCodePostaux};
    dsListeVille_ = Source(this, md_->QrListeVille);
    dsCodePostaux_ = Source(this, md_->QrCodePostaux);
}

void TFrmAjoutModClient_2::rendreRecherchesCP() {
    // Without the three saved texts there is nothing to give back, and indexing the list would run
    // past its end.
    if (sqlCP_.size() != 3)
        return;
    // Same order as in sqlCP_: 0 is QrRechCP, 1 is QrListeVille, 2 is QrCodePostaux.
    TSQuery* q[] = {md_->QrRechCP, md_->QrListeVille, md_->QrCodePostaux};
    for (int i = 0; i < 3; ++i) {
        q[i]->Close();
        q[i]->SetSQL(sqlCP_[i]);
    }
}

// Records the page under its two faces, the widget to show and the TPageFiche to notify, so T must
// be both. The stack becomes the Qt parent and owns the page; pages_ only points to it. PcPages
// must exist before the first call.
template <class T> T* TFrmAjoutModClient_2::ajouterPage(T* page) {
    pages_.push_back({page, page});
    PcPages->addWidget(page);
    return page;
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
    // The pages are handed the card through this interface alone.
    IFicheClient& fiche = *this;
    // The order of creation gives the page indexes and must follow kMenu without its map entry,
    // because LstMenuChange works out a row from a page index.
    adresse_ = ajouterPage(new TPageClientAdresse(fiche));
    ajouterPage(new TPageClientAutreAdresse(fiche, TPageClientAutreAdresse::Bloc::Facturation));
    ajouterPage(new TPageClientAutreAdresse(fiche, TPageClientAutreAdresse::Bloc::Livraison));
    ajouterPage(new TPageClientComplements(fiche));
    contacts_ = ajouterPage(new TPageClientContacts(fiche));
    sap_ = ajouterPage(new TPageClientSAP(fiche));
    ajouterPage(new TPageClientHistorique(fiche));
    ajouterPage(new TPageClientSuivis(fiche));
    ajouterPage(new TPageClientNotes(fiche));
    ajouterPage(new TPageClientDocuments(fiche));
    fidelite_ = ajouterPage(new TPageClientFidelite(fiche));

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
    // The scroll area takes ownership of the content, which was made without a parent.
    defilement->setWidget(contenu);
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(0, 0, 0, 0);
    racine->addWidget(defilement);

    // Connected once the list and the stack are full: a QStackedWidget makes its first page
    // current and signals it, which would otherwise run that page's entry step in the middle of
    // construction.
    connect(LstMenu, &QListWidget::currentRowChanged, this, [this](int i) { LstMenuChange(i); });
    connect(PcPages, &QStackedWidget::currentChanged, this, [this] { PcPagesChange(); });
    connect(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModClient_2::BtnEnregistrerClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModClient_2::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &TFrmAjoutModClient_2::BtnFermerClick);
    ajusterTaille();
}

void TFrmAjoutModClient_2::ordreTabulation() {
    // Each page in the order of its fields; a radio group is passed through on its choices.
    for (const Page& p : pages_) {
        // Starts again at null for each page, so the last field of one page is not chained to the
        // first of the next.
        QWidget* avant = nullptr;
        for (QWidget* w : p.fiche->OrdreTabulation()) {
            QList<QWidget*> suite = {w};
            // The group is replaced by its choices: a group of three followed by a field gives
            // choice 0, choice 1, choice 2, then the field.
            if (auto* g = qobject_cast<TRadioGroup*>(w)) {
                suite.clear();
                for (int i = 0; i < g->Count(); ++i)
                    suite << g->Item(i);
            }
            for (QWidget* s : suite) {
                if (avant)
                    setTabOrder(avant, s);
                avant = s;
            }
        }
    }
}

void TFrmAjoutModClient_2::ajusterTaille() {
    auto* defilement = findChild<QScrollArea*>(QStringLiteral("ScbFiche"));
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen known, the height is taken as 717 + 1 = 718, just enough to choose the window
    // without scroll bars.
    const int hauteurEcran = ecran ? ecran->availableGeometry().height() : kHauteurEcranMin + 1;
    // A usable height of 1040 gives a window of 994 x 572 without bars; a height of 700 gives 1011
    // x 700, where the content scrolls.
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
    // The module belongs to the list window and outlives the card, so its reference lists are read
    // again at each opening.
    for (TDataSet* ds :
         std::initializer_list<TDataSet*>{md_->QrTypeClient, md_->QrPays, md_->QrCatJur, md_->QrTypePaiement,
                                          md_->QrProspect, md_->QrOrigine})
        rouvrir(ds);
    // The satellites of the client (or of the new code), in the state of the client row: an edit
    // of a missing row creates it.
    md_->OuvrirSatellites();
    // The pages open after the satellites, so they find those rows already loaded.
    for (const Page& p : pages_)
        p.fiche->Ouvrir();
    for (TDataSet* ds : std::initializer_list<TDataSet*>{md_->TblCliAdr, md_->TblCliAdrSiege,
                                                         md_->TblCliAdrFact, md_->TblCliTel}) {
        // A row already being inserted or edited keeps its state; the others are put in edit so
        // that their fields can be typed into at once.
        if (!EnEdition(ds))
            ds->Edit();
    }
    // Gives the personal-services page a row to work on when the client has none; enregistrer
    // removes it again if ACTIF is still off.
    if (md_->TblcliSAP->IsEmpty())
        md_->TblcliSAP->Insert();
}

void TFrmAjoutModClient_2::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; running FormShow then would send the user back to the first page.
    if (!e->spontaneous())
        FormShow();
}

void TFrmAjoutModClient_2::FormShow() {
    {
        // With both signals blocked, going back to the first page runs neither LstMenuChange nor
        // PcPagesChange, so no entry step takes place; the pages get Afficher below instead.
        const QSignalBlocker bloque(LstMenu);
        const QSignalBlocker bloquePages(PcPages);
        LstMenu->setCurrentRow(0);
        PcPages->setCurrentWidget(adresse_);
    }
    // Without general settings the hints count as switched off.
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    for (const Page& p : pages_)
        p.fiche->Afficher();
    setWindowTitle(md_->TblClient->State() == TDataSetState::dsInsert
                       ? QStringLiteral("Fiche client - Ajout d'un nouveau client")
                       : QStringLiteral("Fiche Client - Modification d'un client"));
    // Comes after every page's Afficher, so a page that moves the focus while showing its data
    // does not keep it.
    adresse_->PremierChamp();
}

// --- pages

void TFrmAjoutModClient_2::LstMenuChange(int index) {
    // The list gives -1 when it has no current row.
    if (index < 0 || index >= int(std::size(kMenu)))
        return;
    if (index == kEntreeCarte) {
        MessageDlgInfo(kCarteDesactivee);
        const QSignalBlocker bloque(LstMenu);
        // The selection returns to the page still on screen: page 3 is row 3, page 9 is row 10.
        // The blocked signal keeps this move from calling the handler again.
        LstMenu->setCurrentRow(PcPages->currentIndex() < kEntreeCarte ? PcPages->currentIndex()
                                                                      : PcPages->currentIndex() + 1);
        return;
    }
    // The message only informs, and the page is shown all the same. Without loaded loyalty
    // settings nothing is said.
    if (QLatin1String(kMenu[index].page) == QLatin1String("AdvFidelite") && ParamFid &&
        !ParamFid->FidActif1() && !ParamFid->FidActif2())
        MessageDlgInfo(QStringLiteral("Vous n'avez pas paramétré de programme fidelité pour vos clients"));
    // If this changes the current page, the stack's signal leads to PcPagesChange, which runs the
    // page's entry step.
    PcPages->setCurrentWidget(PcPages->findChild<QWidget*>(QString::fromLatin1(kMenu[index].page)));
}

void TFrmAjoutModClient_2::PcPagesChange() {
    // Each page's entry step, whichever way the page is reached; the side list shows it.
    QWidget* page = PcPages->currentWidget();
    // The row is looked for by the page's object name, so a page reached without the list also
    // gets its entry selected. When the user clicked the list, the row is already right and is
    // left alone.
    for (int i = 0; i < int(std::size(kMenu)); ++i)
        if (kMenu[i].page && page->objectName() == QLatin1String(kMenu[i].page) &&
            LstMenu->currentRow() != i) {
            const QSignalBlocker bloque(LstMenu);
            LstMenu->setCurrentRow(i);
        }
    for (const Page& p : pages_)
        if (p.widget == page)
            p.fiche->Entrer();
}

void TFrmAjoutModClient_2::MontrerControle(const QString& page, const QString& controle) {
    // An empty page name keeps the current page and only moves the focus.
    if (!page.isEmpty()) {
        for (int i = 0; i < int(std::size(kMenu)); ++i) {
            if (kMenu[i].page && page == QLatin1String(kMenu[i].page)) {
                // The check's page shows as it stands: its entry step would redo what the check
                // has just read.
                const QSignalBlocker bloque(LstMenu);
                const QSignalBlocker bloquePages(PcPages);
                LstMenu->setCurrentRow(i);
                PcPages->setCurrentWidget(PcPages->findChild<QWidget*>(page));
                break;
            }
        }
    }
    if (controle.isEmpty())
        return;
    // The search covers the whole card, not just the page shown, so control names have to be
    // unique across the pages.
    if (auto* w = findChild<QWidget*>(controle)) {
        // A radio group takes the focus on its first choice.
        if (auto* g = qobject_cast<TRadioGroup*>(w); g && g->Count() > 0)
            w = g->Item(std::max(0, g->ItemIndex()));
        w->setFocus();
    }
}

int TFrmAjoutModClient_2::CiviliteSAP() const {
    return sap_->Civilite();
}

void TFrmAjoutModClient_2::ActiverCommuneNaissance(bool actif) {
    sap_->ActiverCommuneNaissance(actif);
}

int TFrmAjoutModClient_2::Civilite() const {
    return adresse_->Civilite();
}

bool TFrmAjoutModClient_2::eventFilter(QObject* objet, QEvent* e) {
    // The pages are asked in turn, and the first that returns true stops the event there;
    // otherwise the base form handles it.
    if (construit_)
        for (const Page& p : pages_)
            if (p.fiche->Filtrer(objet, e))
                return true;
    return TForm::eventFilter(objet, e);
}

// --- save, cancel, close

bool TFrmAjoutModClient_2::enregistrer() {
    TDataSet& client = *md_->TblClient;
    // An untouched client row is put in edit as well, because the whole card is written by the
    // post of that row.
    if (client.State() == TDataSetState::dsBrowse)
        client.Edit();
    // Each page gets its turn before anything is posted, so what it still has to put into the rows
    // is part of the save.
    for (const Page& p : pages_)
        p.fiche->AvantEnregistrement();
    try {
        // The option off: the personal-services row goes with the save (a registered client keeps
        // it).
        if (md_->TblcliSAP->Active() && !md_->TblcliSAP->IsEmpty() && !ChampVrai(*md_->TblcliSAP, "ACTIF"))
            md_->RetirerCliSAP();
        md_->EnregistrerClient();
    } catch (const EAbort&) {
        // An abort ends the save with no message from here, while other exceptions show their
        // text. Either way the result is false and the card stays open with its entries.
        return false;
    } catch (const std::exception& e) {
        MessageDlgErreur(QString::fromUtf8(e.what()));
        return false;
    }
    // Set only after a successful save; closeEvent then lets the card close without asking.
    enregistre_ = true;
    // The row is refreshed by its key, CLI_CODE.
    Refreshe(client, {QStringLiteral("CLI_CODE")});
    return true;
}

void TFrmAjoutModClient_2::BtnEnregistrerClick() {
    // After a failed save the card neither closes nor refreshes the list, so the user can correct
    // the entry.
    if (!enregistrer())
        return;
    accept();
    // The list is refreshed once the card has been accepted, and only if its window has set the
    // callback.
    if (md_->RafraichirListe)
        md_->RafraichirListe();
}

void TFrmAjoutModClient_2::annulerSaisies() {
    md_->AnnulerClient();
}

void TFrmAjoutModClient_2::BtnAnnulerClick() {
    // The question depends on a setting; without general settings the entry is cancelled straight
    // away.
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Voulez-vous annuler votre saisie ?"), QString()))
        return;
    // Cancelling first takes the client row out of edit, so reject has nothing left to cancel.
    annulerSaisies();
    reject();
}

void TFrmAjoutModClient_2::BtnFermerClick() {
    if (MessageDlgInfoAsk(QStringLiteral("Attention des modifications sont en cours sur la fiche client"),
                          QStringLiteral("Voulez-vous les enregistrer avant de fermer la fenêtre ?"))) {
        // Yes goes through the ordinary save, and a refused save leaves the card open. No drops
        // the entries and closes.
        BtnEnregistrerClick();
        return;
    }
    annulerSaisies();
    reject();
}

void TFrmAjoutModClient_2::reject() {
    // Escape and the window's own close go through "Fermer"; "Annuler" and "Fermer" end here.
    if (EnEdition(md_->TblClient))
        annulerSaisies();
    TForm::reject();
}

void TFrmAjoutModClient_2::closeEvent(QCloseEvent* e) {
    // This close is refused and the answer to the question decides: the card then closes through
    // accept or reject, or stays if the save fails. Once the row is out of edit or the save is
    // done, the close goes straight through.
    if (EnEdition(md_->TblClient) && !enregistre_) {
        // The title bar's close asks as "Fermer" does.
        e->ignore();
        BtnFermerClick();
        return;
    }
    TForm::closeEvent(e);
}
