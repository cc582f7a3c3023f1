/*
 * Holds three windows for client notes: the searchable list, the entry of one note and the choice
 * of clients to print. The list works on the table of its own TMdNote and leaves the current
 * record in insert or edit state before opening the entry window. The entry window knows its data
 * module only through a SourceNote, a set of datasets and callbacks, so one form serves both the
 * client module and the notes module. Any close other than an acceptance rolls the record back in
 * done(). Both print paths fill a dataset first, then describe it in a TEtatRelationClient passed
 * to ImprimerRelationClient.
 */
#include "clients/ui/FNote.h"

#include "clients/ui/FContactClient.h"
#include "clients/ui/FicheClientPage.h"
#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/FAideClient.h"
#include "common/ui/FListeReference.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Dataset.h"
#include "platform/os/Clock.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace FicheClient;

namespace {

// A null ParamGene counts as hints switched off.
bool ntBulles() {
    return ParamGene && ParamGene->AppBulleAide();
}

// Current time cut to the whole second: 10:15:30.750 becomes 10:15:30.000.
QDateTime ntMaintenant() {
    const QDateTime t = Clock::now();
    return t.addMSecs(-t.time().msec());
}

// The clients that have a note, by code.
const QString kSqlClientsNotes = QStringLiteral(
    "SELECT N.CLI_CODE, C.CLI_RAISOC FROM CLI_NOTES N JOIN CLIENT C ON C.CLI_CODE = N.CLI_CODE "
    "ORDER BY N.CLI_CODE");

} // namespace

// ---------------------------------------------------------------------------------------------
// The list

TFrmNote::TFrmNote(const QString& modele, QWidget* parent) : TForm(parent), md_(new TMdNote(modele, this)) {
    setObjectName(QStringLiteral("FrmNote"));
    setWindowTitle(QStringLiteral("Liste des notes clients"));
    EchapFerme(Fermeture::Reject);
    // Builds one search field. Each change of text runs Filtrer, which reads both fields, the
    // navigation buttons and actions_, so no text may be put in a field before the constructor has
    // created them all.
    const auto recherche = [this](const char* nom, int longueur, const QString& bulle) {
        auto* e = new TAdvEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longueur);
        e->setToolTip(bulle);
        connect(e, &QLineEdit::textChanged, this, Garde([this] { Filtrer(); }));
        return e;
    };
    EdRechCode =
        recherche("EdRechCode", 7, QStringLiteral("Saisir le code client ou une partie de celui-ci"));
    EdRechCode->setEditType(TAdvEditType::etUppercase);
    EdRechCode->setFixedWidth(90);
    EdRechNom =
        recherche("EdRechNom", 60, QStringLiteral("Saisir la raison sociale ou une partie de celle-ci"));
    EdRechNom->setFixedWidth(260);
    GrdNotes = CreerGrille(
        this, "GrdNotes", md_->DsSuiviNote,
        {{QStringLiteral("CLI_CODE"), QStringLiteral("Code Client"), {}, 90},
         {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale"), {}, 240},
         {QStringLiteral("CLI_NOTE_DATE_CREAT"), QStringLiteral("Création le..."), {}, 140},
         {QStringLiteral("CLI_NOTE_DATE_MOD"), QStringLiteral("Dernière Modification le..."), {}, 190},
         {QStringLiteral("CLI_NOTE_RAPPEL"), QStringLiteral("Rappel"), Qt::AlignCenter, 60,
          QStringLiteral("T")},
         {QStringLiteral("CLI_NOTE_DATE_ECHEANCE"), QStringLiteral("Date rappel"), {}, 100}});
    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer"))
                   .bulle(QStringLiteral("Créer une note pour un client (Ctrl+Inser)"))
                   .taille(100, 34);
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier"))
                      .bulle(QStringLiteral("Modifier la note sélectionnée (Ctrl+M)"))
                      .taille(100, 34);
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer"))
                       .bulle(QStringLiteral("Supprimer la note sélectionnée (Ctrl+Suppr)"))
                       .taille(100, 34);
    BtnImprimer = Bouton(this, "BtnImprimer", QStringLiteral("Imprimer"))
                      .bulle(QStringLiteral("Imprimer les notes clients"))
                      .taille(100, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(100, 34);
    BoutonsNavigation::Options nav;
    nav.noms = BoutonsNavigation::NomsFrancais();
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {40, 34};
    Navigation = BoutonsNavigation::Creer(
        this, md_->TblSuiviNote, [this] { EtatBoutons(); }, nav);
    // The dataset is given as a function, and the cast makes it return the base TDataSet pointer
    // whatever the table's own type.
    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->TblSuiviNote); });
    actions_->Apres = [this] { EtatBoutons(); };
    actions_->Creer([this] { BtnCreerClick(); }, BtnCreer);
    actions_->Modifier([this] { BtnModifierClick(); }, BtnModifier);
    actions_->Supprimer([this] { BtnSupprimerClick(); }, BtnSupprimer);
    actions_->DoubleClic(GrdNotes);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmNote::BtnImprimerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(GrdNotes, &QTableView::clicked, this, [this] { EtatBoutons(); });
    // Keeps the buttons in step with the current record however it is reached, by the grid, the
    // navigation buttons or code. The handler captures the window, so the destructor has to remove
    // it.
    md_->TblSuiviNote->AfterScroll = [this](TDataSet&) { EtatBoutons(); };
    // The same refresh is needed after a cancel, such as the one TFrmAjoutModNote::done makes when
    // an entry is abandoned.
    md_->TblSuiviNote->AfterCancel = md_->TblSuiviNote->AfterScroll;

    auto* haut = new QHBoxLayout;
    haut->addWidget(new QLabel(QStringLiteral("Code client"), this));
    haut->addWidget(EdRechCode);
    haut->addSpacing(16);
    haut->addWidget(new QLabel(QStringLiteral("Raison sociale"), this));
    haut->addWidget(EdRechNom);
    haut->addStretch();
    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnSupprimer, BtnImprimer, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addWidget(GrdNotes, 1);
    layout->addLayout(bas);
    QWidget* ordre[] = {EdRechCode,  EdRechNom,    GrdNotes,    BtnCreer,
                        BtnModifier, BtnSupprimer, BtnImprimer, BtnFermer};
    // Starts at 1 because each pass links a control to the one before it; the order of the array
    // is the order of the Tab key.
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    resize(960, 560);
    AfficherHint(*this, ntBulles());
}

// Both handlers capture this window. They are removed before its members and child widgets go, so
// that a scroll or cancel raised during the rest of the teardown cannot call EtatBoutons on a
// half-destroyed window.
TFrmNote::~TFrmNote() {
    md_->TblSuiviNote->AfterScroll = nullptr;
    md_->TblSuiviNote->AfterCancel = nullptr;
}

// The list is loaded at the first show only; later shows keep the rows and the position.
void TFrmNote::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (ouvert_)
        return;
    // Set before the load, so that a show event arriving during it does not start a second one.
    ouvert_ = true;
    DataAware::Guarded([this] { Filtrer(); });
}

// Applies both search texts together, then recomputes the buttons, since a narrower search may
// leave no row to modify, delete or print.
void TFrmNote::Filtrer() {
    md_->Filtrer(EdRechCode->text(), EdRechNom->text());
    EtatBoutons();
}

void TFrmNote::EtatBoutons() {
    Navigation.Etat(md_->TblSuiviNote);
    actions_->Etat();
    // Active() is tested first, so a closed table is not asked whether it is empty.
    BtnImprimer->setEnabled(md_->TblSuiviNote->Active() && !md_->TblSuiviNote->IsEmpty());
}

// Nothing opens unless a client was chosen and the module accepted the new note. The test on the
// optional comes first, so its content is read only when there is one.
void TFrmNote::BtnCreerClick() {
    const std::optional<TChoixTiers> client = SelectClient();
    if (!client || !md_->CreerNote(client->code, client->raisonSociale))
        return;
    TFrmAjoutModNote(*md_, true, this).exec();
}

void TFrmNote::BtnModifierClick() {
    // Has to come before the window opens: its showEvent stamps the modification date only on a
    // record already in edit state.
    md_->TblSuiviNote->Edit();
    TFrmAjoutModNote(*md_, false, this).exec();
}

// The question depends on the OpeConfSupp setting: with it off, or with ParamGene null, the note
// is deleted at once.
void TFrmNote::BtnSupprimerClick() {
    // Asked like every list's deletion: a note holds what the user wrote, and goes for good.
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de cette note client ?"), QString()))
        return;
    md_->Supprimer();
}

// The print window makes its own choice of clients; the search texts of this list are not passed
// to it.
void TFrmNote::BtnImprimerClick() {
    TFrmSelNoteClient(this).exec();
}

// ---------------------------------------------------------------------------------------------
// The entry

TFrmAjoutModNote::TFrmAjoutModNote(TMdClient& md, bool creation, QWidget* parent)
    : TFrmAjoutModNote(SourceNote{md.TblSuiviNote, md.QrContactClient,
                                  TexteChamp(*md.TblClient, "CLI_RAISOC"), [&md] { md.EnregistrerNote(); },
                                  [&md] { md.RemplirImpNotes(); }, md.CdsImpNotes, QStringLiteral("NO"),
                                  [&md, this] {
                                      // The registration is withdrawn only if it is still this
                                      // window's: if another entry window has registered since,
                                      // its pointer stays in place.
                                      if (md.SaisieNote == this)
                                          md.SaisieNote = nullptr;
                                  }},
                       creation, parent) {
    // Runs after the shared constructor, so the module gets a window whose controls all exist. The
    // callback above undoes it at destruction.
    md.SaisieNote = this;
}

// Entry opened from the notes list. The client's name is read from the note's own row, where the
// other constructor reads it from TblClient, and the report code is NO2 instead of NO.
TFrmAjoutModNote::TFrmAjoutModNote(TMdNote& md, bool creation, QWidget* parent)
    : TFrmAjoutModNote(SourceNote{md.TblSuiviNote, md.QrContactClient,
                                  TexteChamp(*md.TblSuiviNote, "CLI_RAISOC"), [&md] { md.Enregistrer(); },
                                  [&md] { md.RemplirImpNotes(); }, md.CdsImpNotes, QStringLiteral("NO2"),
                                  [&md] { md.MontrerControle = nullptr; }},
                       creation, parent) {
    // The module gives only a control name; the page is left empty because MontrerControle ignores
    // it. The lambda captures this window, hence the detaching callback that empties it at
    // destruction.
    md.MontrerControle = [this](const QString& controle) { MontrerControle({}, controle); };
}

TFrmAjoutModNote::TFrmAjoutModNote(SourceNote source, bool creation, QWidget* parent)
    : TForm(parent), s_(std::move(source)), creation_(creation) {
    setObjectName(QStringLiteral("FrmAjoutModNote"));
    setWindowTitle(QString());
    // Escape follows the same path as the Annuler button, through AnnulationConfirmee, instead of
    // closing at once.
    EchapAppelle([this] { BtnAnnulerClick(); });
    // Created before the controls below because they bind to it; a field name is then enough to
    // tie each one to the note's record.
    dsNote_ = Source(this, s_.note);

    DBTxtCodeClient = new TSDBText(this);
    DBTxtCodeClient->setObjectName(QStringLiteral("DBTxtCodeClient"));
    DBTxtCodeClient->SetDataField(dsNote_, QStringLiteral("CLI_CODE"));
    LblRaisonSociale = new QLabel(s_.raisonSociale, this);
    LblRaisonSociale->setObjectName(QStringLiteral("LblRaisonSociale"));
    for (QLabel* l : {static_cast<QLabel*>(DBTxtCodeClient), LblRaisonSociale})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    const auto texte = [this](const char* nom, const char* champ) {
        auto* t = new TSDBText(this);
        t->setObjectName(QString::fromLatin1(nom));
        t->setFrameShape(QFrame::StyledPanel);
        t->setMinimumWidth(150);
        t->SetDataField(dsNote_, QString::fromLatin1(champ));
        return t;
    };
    DBTxtDateCreat = texte("DBTxtDateCreat", "CLI_NOTE_DATE_CREAT");
    DBTxtDateMod = texte("DBTxtDateMod", "CLI_NOTE_DATE_MOD");
    CbxRappel = ControlesLies::caseLiee(this, "CbxRappel", QStringLiteral("Activer le rappel"), dsNote_,
                                        "CLI_NOTE_RAPPEL");
    CbxRappel->setToolTip(
        QStringLiteral("Cochez cette case si vous souhaitez un rappel à l'ouverture de l'application "));
    EdDateEcheance = new TDBPlannerDatePicker(this);
    // Object names count here: MontrerControle looks controls up by name, so a renamed control
    // would no longer receive the focus when the module asks for it.
    EdDateEcheance->setObjectName(kEdDateEcheanceNote);
    EdDateEcheance->SetDataField(dsNote_, QStringLiteral("CLI_NOTE_DATE_ECHEANCE"));
    EdDateEcheance->setFixedWidth(120);
    EdDateEcheance->setToolTip(QStringLiteral("Saisir la date d'échéance du rappel"));
    EdDateEcheance->OnKeyPress = [this](QChar& key) { DateKey(key, EdDateEcheance); };
    EdNote = new TEditeurDesignation(this, {.couleurs = true, .image = true, .objets = false});
    EdNote->setObjectName(QStringLiteral("EdNote"));
    EdNote->Texte()->setObjectName(QStringLiteral("RvNote"));
    EdNote->Lier(dsNote_, QStringLiteral("CLI_COMMENTAIRE"));
    BtnListeContacts = Bouton(this, "BtnListeContacts", QStringLiteral("Liste contacts Client"))
                           .bulle(QStringLiteral("Afficher la liste des contacts du client"))
                           .taille(170, 30);
    BtnAjoutContact = Bouton(this, "BtnAjoutContact", QStringLiteral("Ajouter contact"))
                          .bulle(QStringLiteral("Ajouter un contact au client"))
                          .taille(170, 30);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(110, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la saisie"))
                     .taille(110, 34);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"))
                         .bulle(QStringLiteral("Enregistrer la note"))
                         .taille(110, 34);
    BtnImprimer = Bouton(this, "BtnImprimer", QStringLiteral("Imprimer"))
                      .bulle(QStringLiteral("Imprimer la  note"))
                      .taille(110, 34);
    BtnImprimer->setEnabled(ImpressionRelationClientDisponible());
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModNote::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModNote::BtnAnnulerClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmAjoutModNote::BtnImprimerClick);
    RelierGarde(BtnListeContacts, &QPushButton::clicked, this, &TFrmAjoutModNote::BtnListeContactsClick);
    RelierGarde(BtnAjoutContact, &QPushButton::clicked, this, &TFrmAjoutModNote::BtnAjoutContactClick);
    // Uses clicked and not toggled: clicked comes from the user's action, so the box changing
    // state to follow the record does not run CbxRappelClick, which may write to that record.
    RelierGarde(CbxRappel, &QCheckBox::clicked, this, &TFrmAjoutModNote::CbxRappelClick);
    // reject() ends in done(), which drops the changes still pending.
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* grille = new QGridLayout;
    grille->addWidget(new QLabel(QStringLiteral("Client"), this), 0, 0);
    grille->addLayout(ligne({DBTxtCodeClient, LblRaisonSociale}, true), 0, 1, 1, 3);
    grille->addWidget(new QLabel(QStringLiteral("Date de création"), this), 1, 0);
    grille->addWidget(DBTxtDateCreat, 1, 1);
    grille->addWidget(new QLabel(QStringLiteral("Date de modification"), this), 1, 2);
    grille->addWidget(DBTxtDateMod, 1, 3);
    grille->addWidget(CbxRappel, 2, 0);
    grille->addWidget(new QLabel(QStringLiteral("Date échéance *"), this), 2, 2);
    grille->addWidget(EdDateEcheance, 2, 3, Qt::AlignLeft);
    grille->setColumnStretch(4, 1);
    auto* contacts = new QHBoxLayout;
    contacts->addWidget(new QLabel(QStringLiteral("Note *"), this));
    contacts->addStretch();
    contacts->addWidget(BtnListeContacts);
    contacts->addWidget(BtnAjoutContact);
    auto* bas = new QHBoxLayout;
    bas->addWidget(noteObligatoires(this));
    bas->addStretch();
    for (QPushButton* b : {BtnFermer, BtnAnnuler, BtnEnregistrer, BtnImprimer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grille);
    layout->addLayout(contacts);
    layout->addWidget(EdNote, 1);
    layout->addLayout(bas);
    // The editor is represented by its inner text control, the one that showEvent also gives the
    // focus to.
    QWidget* ordre[] = {CbxRappel,      EdDateEcheance, EdNote->Texte(), BtnListeContacts, BtnAjoutContact,
                        BtnEnregistrer, BtnAnnuler,     BtnImprimer,     BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    resize(860, 620);
    // Takes the client code from the note, so the caller must already have placed the table on the
    // right record.
    ouvrirContacts();
    AfficherHint(*this, ntBulles());
}

TFrmAjoutModNote::~TFrmAjoutModNote() {
    // Calling an empty std::function would throw, hence the test.
    if (s_.detacher)
        s_.detacher();
}

// Read from the record at each call and not kept, so the table must stay on this note while the
// window is open.
QString TFrmAjoutModNote::codeClient() const {
    return TexteChamp(*s_.note, "CLI_CODE");
}

// The parameter is taken into account at opening, so the query is closed, given the code and
// opened again. Calling it a second time therefore also rereads the contacts, which
// BtnAjoutContactClick relies on.
void TFrmAjoutModNote::ouvrirContacts() {
    s_.contacts->Close();
    s_.contacts->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(codeClient());
    s_.contacts->Open();
}

// The page name is ignored, as this form has no pages. A control name that matches nothing leaves
// the focus where it is.
void TFrmAjoutModNote::MontrerControle(const QString&, const QString& controle) {
    if (auto* w = findChild<QWidget*>(controle))
        w->setFocus();
}

void TFrmAjoutModNote::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (montre_)
        return;
    montre_ = true;
    // Only an existing note gets a modification date here. It is written into the record being
    // edited, so abandoning the window drops it along with the other changes.
    if (!creation_ && EnEdition(s_.note))
        EcrireChamp(*s_.note, "CLI_NOTE_DATE_MOD", ntMaintenant());
    // The starting state comes from the stored reminder flag; after that CbxRappelClick follows
    // the box.
    EdDateEcheance->setEnabled(ChampVrai(*s_.note, "CLI_NOTE_RAPPEL"));
    EdNote->Texte()->setFocus();
}

// Keeps the due date tied to the reminder: unticking the box disables the date and erases it. A
// date that is already null is left alone, so the record is not put in edit state for nothing.
void TFrmAjoutModNote::CbxRappelClick() {
    TDataSet& n = *s_.note;
    EdDateEcheance->setEnabled(CbxRappel->isChecked());
    if (!CbxRappel->isChecked() && !n.FieldByName(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).IsNull()) {
        // Clearing a field needs a record in edit state; Edit() is skipped when it is there
        // already.
        if (!EnEdition(&n))
            n.Edit();
        n.FieldByName(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).Clear();
    }
}

void TFrmAjoutModNote::BtnEnregistrerClick() {
    // Moves the editor's text into the record first; otherwise the save would miss what was just
    // typed. If saving throws, accept() is not reached and the window stays open.
    EdNote->Ecrire();
    s_.enregistrer();
    Refreshe(*s_.note, {QStringLiteral("CLI_CODE")});
    accept();
}

// Only asks for the confirmation; undoing the changes is left to done(), which reject() calls.
void TFrmAjoutModNote::BtnAnnulerClick() {
    if (AnnulationConfirmee())
        reject();
}

// Accepting, rejecting and closing by the title bar all pass through here, so the rollback is
// written once. An accepted note has already been saved by BtnEnregistrerClick and is left
// untouched.
void TFrmAjoutModNote::done(int r) {
    if (r != QDialog::Accepted) {
        // Two levels to undo, in this order: Cancel() abandons the record still being edited, then
        // CancelUpdates() drops changes that were posted but are still held in the table's cache.
        if (EnEdition(s_.note))
            s_.note->Cancel();
        if (s_.note->UpdatesPending())
            s_.note->CancelUpdates();
    }
    // Called last, so the rollback is complete before the dialog's finished and rejected signals
    // go out.
    TForm::done(r);
}

void TFrmAjoutModNote::BtnListeContactsClick() {
    // Reopened at each click so that contacts added meanwhile show up; with none, a message
    // replaces an empty window.
    ouvrirContacts();
    if (s_.contacts->IsEmpty()) {
        MessageDlgInfo(QStringLiteral("Aucun contact pour ce client"));
        return;
    }
    TFrmDetailContactNote1(*s_.contacts, this).exec();
}

void TFrmAjoutModNote::BtnAjoutContactClick() {
    AjouterContactClient(codeClient(), this);
    // Reread whatever the outcome of the addition, since no result is tested here.
    ouvrirContacts();
}

void TFrmAjoutModNote::BtnImprimerClick() {
    // Copies the typed text into the record so that the printout includes changes not saved yet.
    EdNote->Ecrire();
    // A ticked reminder without a date stops the printing and sends the user to the date field;
    // with the box unticked a null date is accepted.
    if (CbxRappel->isChecked() && s_.note->FieldByName(QStringLiteral("CLI_NOTE_DATE_ECHEANCE")).IsNull()) {
        MessageDlgErreur(
            QStringLiteral("La date d'échéance est obligatoire si la case \"Rappel\" est cochée"));
        EdDateEcheance->setFocus();
        return;
    }
    // Fills the print dataset from the note, so it has to run before the report is launched on
    // s_.impression.
    s_.remplirImpression();
    TEtatRelationClient etat;
    etat.Code = s_.codeEtat;
    etat.Lignes = s_.impression;
    etat.Texte = codeClient();
    ImprimerRelationClient(this, etat);
}

// ---------------------------------------------------------------------------------------------
// The selection to print

TFrmSelNoteClient::TFrmSelNoteClient(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmSelNoteClient"));
    setWindowTitle(QStringLiteral("Sélectionner les notes clients à imprimer"));
    EchapFerme(Fermeture::Reject);
    LblEntete =
        new QLabel(QStringLiteral("Sélectionner <B>la</B> ou <B>les notes client</B> à imprimer"), this);
    LblEntete->setObjectName(QStringLiteral("LblEntete"));
    LblEntete->setTextFormat(Qt::RichText);
    RgSelection = new TRadioGroup(
        QStringLiteral("RgSelection"), QStringLiteral("Sélection Clients"),
        {QStringLiteral("Tous les clients"), QStringLiteral("Sélectionner les clients")}, this, 2);
    RgSelection->SetItemIndex(0);
    RgSelection->setToolTip(
        QStringLiteral("Imprimer les notes de tous les clients ou des clients sélectionnés"));
    LstClients = new QTableWidget(0, 2, this);
    LstClients->setObjectName(QStringLiteral("LstClients"));
    LstClients->setHorizontalHeaderLabels({QStringLiteral("Code Client"), QStringLiteral("Raison Sociale")});
    LstClients->horizontalHeader()->setStretchLastSection(true);
    LstClients->setColumnWidth(0, 120);
    LstClients->verticalHeader()->hide();
    LstClients->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstClients->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstClients->hide();
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Imprimer les notes sélectionnées"))
                     .taille(110, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Fermer la fenêtre sans imprimer"))
                     .taille(110, 34);
    // Connected after the initial SetItemIndex, so the first setup does not depend on a signal;
    // the constructor calls RgSelectionClick itself at its end.
    RelierGarde(RgSelection, &TRadioGroup::Click, this, &TFrmSelNoteClient::RgSelectionClick);
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmSelNoteClient::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    BtnValider->setEnabled(ImpressionRelationClientDisponible());
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblEntete);
    layout->addWidget(RgSelection);
    layout->addWidget(LstClients, 1);
    layout->addLayout(bas);
    setTabOrder(RgSelection->Item(0), RgSelection->Item(1));
    setTabOrder(RgSelection->Item(1), LstClients);
    setTabOrder(LstClients, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    resize(520, 200);
    AfficherHint(*this, ntBulles());
    // Brings the list and the window height in line with the initial choice, once the layout and
    // the controls exist.
    RgSelectionClick();
}

// Shows the client list for the second choice and hides it for the first. The rows are thrown away
// and read again at each call, so switching to all clients and back loses the ticks.
void TFrmSelNoteClient::RgSelectionClick() {
    const bool choix = RgSelection->ItemIndex() == 1;
    LstClients->setRowCount(0);
    if (choix) {
        // Owner of the query, local to this block, so nothing is kept open between two clicks.
        QObject proprietaire;
        TSQuery* q = CreerRequete(&proprietaire, "QrClientsNotes", kSqlClientsNotes);
        q->Open();
        for (; !q->Eof(); q->Next()) {
            const int r = LstClients->rowCount();
            LstClients->insertRow(r);
            auto* code = new QTableWidgetItem(TexteChamp(*q, "CLI_CODE"));
            // The box can be ticked although the table refuses text editing, because the edit
            // triggers do not govern check boxes. Only this column is given a check state, and
            // BtnValiderClick reads the ticks from it.
            code->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            code->setCheckState(Qt::Unchecked);
            LstClients->setItem(r, 0, code);
            LstClients->setItem(r, 1, new QTableWidgetItem(TexteChamp(*q, "CLI_RAISOC")));
        }
    }
    LstClients->setVisible(choix);
    // the window grows to show the list, and shrinks back without it
    resize(width(), choix ? 480 : 200);
}

void TFrmSelNoteClient::BtnValiderClick() {
    QStringList codes;
    if (RgSelection->ItemIndex() == 1) {
        for (int r = 0; r < LstClients->rowCount(); ++r)
            if (LstClients->item(r, 0)->checkState() == Qt::Checked)
                codes << LstClients->item(r, 0)->text();
    }
    // An empty list is what the choice of all clients passes, so a selection with nobody ticked
    // must not go through with it. First choice: the empty list is passed. Second choice with two
    // ticks: two codes are passed. Second choice with no tick: the call is skipped, the count is 0
    // and the message below appears.
    const int lignes = RgSelection->ItemIndex() == 1 && codes.isEmpty() ? 0 : RemplirImpSelNote(codes);
    if (lignes == 0) {
        MessageDlgErreur(QStringLiteral("Aucune note client ne correspond à votre sélection"));
        return;
    }
    // Reached only with at least one line to print. The window stays open afterwards, so another
    // selection can be printed.
    TEtatRelationClient etat;
    etat.Code = QStringLiteral("N2");
    etat.Lignes = &MdBaseFactDev->Cds(QStringLiteral("CdsImpSelNote"));
    ImprimerRelationClient(this, etat);
}
