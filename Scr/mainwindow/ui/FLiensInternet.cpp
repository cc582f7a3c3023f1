/*
 * Lists the internet links and edits them one at a time in a second window. Both windows work on
 * the same dataset, owned by the data module of the list: editer puts it in insert or edit state,
 * runs the edit window, and cancels whatever was left unposted. The edit window binds its fields
 * straight to the current row, so saving is a Post on that dataset. After each operation the list
 * updates its navigation and action buttons from the dataset's state. The callbacks that the
 * windows hand to the module capture the windows, so they are cleared when those go away.
 */
#include "mainwindow/ui/FLiensInternet.h"

#include "common/ui/ActionsListe.h"
#include "common/ui/Navigation.h"

#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/UPaiCom1Controles.h"
#include "mainwindow/core/MLiensInternet.h"
#include "platform/data/DbTypes.h"
#include "platform/ui/DatasetTableModel.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/TParamGeneraux.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {} // namespace

TFrmLiensInternet::TFrmLiensInternet(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmLiensInternet"));
    setWindowTitle(QStringLiteral("Liens internet"));
    EchapFerme(Fermeture::Reject);
    MdLiens = new TMdLiensInternet(this);
    // This callback uses buttons and actions_ that are created further down, so it must not run
    // before the constructor has finished. The dataset is opened later, in showEvent.
    MdLiens->ActualiserBoutons = [this] {
        ActiverNavigation();
        ActiverBoutons();
    };

    DbgExercice = new QTableView(this);
    DbgExercice->setObjectName(QStringLiteral("DbgExercice"));
    DbgExercice->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgExercice->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgExercice->horizontalHeader()->setStretchLastSection(true);
    // The table reads the same data source that the edit window binds to, so both work on one
    // current row.
    auto* modele = new DatasetTableModel(MdLiens->DsLiens, this);
    modele->SetColumns({{QStringLiteral("CODE_LIEN"), QStringLiteral("Code"), {}, 110},
                        {QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), {}, 200},
                        {QStringLiteral("LIEN"), QStringLiteral("Lien internet"), {}, 260},
                        {QStringLiteral("MENU"), QStringLiteral("Menu"), Qt::AlignCenter, 50},
                        {QStringLiteral("TAG"), QStringLiteral("N°"), {}, 40}});
    modele->AttachView(DbgExercice);

    BtnNouveau = Bouton(this, "BtnNouveau", QStringLiteral("Créer"));
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier"));
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer"));
    LblSupprimer = new QLabel(QStringLiteral("Supprimer"), this);
    LblSupprimer->setObjectName(QStringLiteral("LblSupprimer"));
    LblSupprimer->hide(); // the button carries the caption; kept for its state
    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {36, 0};
    // The navigation helper creates the four buttons; they are copied into members because
    // EtatNavigation needs them later.
    const BoutonsNavigation n = BoutonsNavigation::Creer(this, MdLiens->QrLiens, {}, nav);
    BtnFirst = n.first;
    BtnPrec = n.prec;
    BtnSuiv = n.suiv;
    BtnLast = n.last;
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"));

    auto* haut = new QHBoxLayout;
    for (QPushButton* b : {BtnNouveau, BtnModifier, BtnSupprimer})
        haut->addWidget(b);
    haut->addStretch();
    n.AjouterA(haut);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(haut);
    lay->addWidget(DbgExercice, 1);
    lay->addLayout(bas);
    resize(720, 420);
    setTabOrder(BtnNouveau, BtnModifier);
    setTabOrder(BtnModifier, BtnSupprimer);
    setTabOrder(BtnSupprimer, DbgExercice);
    setTabOrder(DbgExercice, BtnFermer);

    // The dataset is supplied through a function and passed as its base type TDataSet.
    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(MdLiens->QrLiens); });
    ActCreer = actions_->Creer([this] { ActCreerExecute(); }, BtnNouveau, {});
    ActModifier = actions_->Modifier([this] { ActModifierExecute(); }, BtnModifier, {});
    ActSupprimer = actions_->Supprimer([this] { ActSupprimerExecute(); }, BtnSupprimer, {});
    actions_->DoubleClic(DbgExercice, false);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    // A click in the table can change the current row, and the navigation buttons depend on its
    // position.
    connect(DbgExercice, &QTableView::clicked, this, [this] { ActiverNavigation(); });
    AfficherHint(*this, ParamGene->AppBulleAide());
}

TFrmLiensInternet::~TFrmLiensInternet() {
    // MdLiens is not deleted in this body, so it outlives it. The callback captures this form and
    // would reach widgets of a half-destroyed window if the module called it during teardown.
    MdLiens->ActualiserBoutons = nullptr;
}

void TFrmLiensInternet::showEvent(QShowEvent* e) {
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    for (QPushButton* b : {BtnNouveau, BtnModifier, BtnSupprimer})
        ColorerBoutonSurvol(b, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    // Closing before opening runs the query again, so each showing starts from fresh rows, on the
    // first one.
    MdLiens->QrLiens->Close();
    MdLiens->QrLiens->Open();
    MdLiens->QrLiens->First();
    ActiverNavigation();
    ActiverBoutons();
    TForm::showEvent(e);
}

void TFrmLiensInternet::ActiverBoutons() {
    actions_->Etat();
    LblSupprimer->setEnabled(ActModifier->isEnabled());
}

void TFrmLiensInternet::ActiverNavigation() {
    EtatNavigation(MdLiens->QrLiens, BtnFirst, BtnPrec, BtnSuiv, BtnLast);
}

// The dataset must enter its insert or edit state before the edit window is built, because that
// window binds its fields to the current row. exec blocks until the window closes; the window then
// deletes itself, so f must not be used after it. The state test covers each way of leaving: after
// a successful Post the dataset is back in browse state and nothing is cancelled, while closing
// with Escape or the close button leaves it in insert or edit state and the row is cancelled.
void TFrmLiensInternet::editer(bool creation) {
    if (creation)
        MdLiens->QrLiens->Insert();
    else
        MdLiens->QrLiens->Edit();
    auto* f = new TFrmAjoutLiensWeb(this, creation);
    f->exec();
    // A window closed without saving leaves nothing half-typed in the list.
    if (MdLiens->QrLiens->State() != TDataSetState::dsBrowse)
        MdLiens->QrLiens->Cancel();
    ActiverNavigation();
    ActiverBoutons();
}

void TFrmLiensInternet::ActCreerExecute() {
    editer(true);
}
void TFrmLiensInternet::ActModifierExecute() {
    // An empty list has no current row to edit.
    if (!MdLiens->QrLiens->IsEmpty())
        editer(false);
}

void TFrmLiensInternet::ActSupprimerExecute() {
    if (MdLiens->QrLiens->IsEmpty())
        return;
    // The question depends on a user setting: when it is off, the test stops at its first operand
    // and the row is deleted at once.
    if (ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(
            QStringLiteral("Confirmez-vous la suppression du site internet sélectionné dans le tableau ?"),
            QString()))
        return;
    // An EAbort ends the deletion without a message, and its handler stands first so that the
    // general one cannot take it. Other standard exceptions show their text. Both cases continue
    // to the button update below.
    try {
        MdLiens->QrLiens->Delete();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        MessageDlgErreur(QString::fromUtf8(e.what()));
    }
    ActiverNavigation();
    ActiverBoutons();
}

// Expects the list's dataset to be in insert or edit state already, matching creation. The window
// keeps a pointer to the list, which is also its parent and must outlive it.
TFrmAjoutLiensWeb::TFrmAjoutLiensWeb(TFrmLiensInternet* liste, bool creation)
    : TForm(liste), ModeCreation(creation), liste_(liste) {
    setObjectName(QStringLiteral("FrmAjoutLiensWeb"));
    setWindowTitle(QStringLiteral("Ajout / Modification liens internet"));
    // The window frees itself on closing, so editer creates it with new and never deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    EchapFerme(Fermeture::Close);
    TDataSource* ds = liste->MdLiens->DsLiens;
    EdCodeLien = new QLineEdit(this);
    EdCodeLien->setObjectName(QStringLiteral("EdCodeLien"));
    // The length limits stop typing early: 15 characters for the code, 40 for the label and 255
    // for the address.
    EdCodeLien->setMaxLength(15);
    EdLibelle = new QLineEdit(this);
    EdLibelle->setObjectName(QStringLiteral("EdLibelle"));
    EdLibelle->setMaxLength(40);
    EdURL = new QLineEdit(this);
    EdURL->setObjectName(QStringLiteral("EdURL"));
    EdURL->setMaxLength(255);
    EdURL->setToolTip(QStringLiteral("Saisir l'URL du site internet"));
    CbxMenu =
        new QCheckBox(QStringLiteral("Intégrer le lien internet dans le menu de \"dossier\" --> \"Liens "
                                     "internet\" de l'application"),
                      this);
    CbxMenu->setObjectName(QStringLiteral("CbxMenu"));
    FieldBinder::Bind(EdCodeLien, ds, QStringLiteral("CODE_LIEN"));
    FieldBinder::Bind(EdLibelle, ds, QStringLiteral("LIBELLE"));
    FieldBinder::Bind(EdURL, ds, QStringLiteral("LIEN"));
    // MENU holds text, so the binding is given the two values, T and F, that stand for the states
    // of the check box.
    FieldBinder::Bind(CbxMenu, ds, QStringLiteral("MENU"), QStringLiteral("T"), QStringLiteral("F"));
    auto* note = new QLabel(QStringLiteral("* Champs obligatoires"), this);
    note->setObjectName(QStringLiteral("LblObligatoires"));
    BtnEnregistrer = new QPushButton(QStringLiteral("Enregistrer"), this);
    BtnEnregistrer->setObjectName(QStringLiteral("BtnEnregistrer"));
    BtnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    BtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
    // Without this, Enter in a field could press one of these buttons, as QDialog makes its push
    // buttons auto-default.
    for (QPushButton* b : {BtnEnregistrer, BtnAnnuler, BtnFermer})
        b->setAutoDefault(false);

    auto* champs = new QFormLayout;
    champs->addRow(QStringLiteral("Code *"), EdCodeLien);
    champs->addRow(QStringLiteral("Libellé *"), EdLibelle);
    champs->addRow(QStringLiteral("Lien internet *"), EdURL);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BtnEnregistrer);
    boutons->addWidget(BtnAnnuler);
    boutons->addStretch();
    boutons->addWidget(BtnFermer);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(champs);
    lay->addWidget(CbxMenu);
    lay->addWidget(note);
    lay->addLayout(boutons);
    resize(560, sizeHint().height());
    setTabOrder(EdCodeLien, EdLibelle);
    setTabOrder(EdLibelle, EdURL);
    setTabOrder(EdURL, CbxMenu);
    setTabOrder(CbxMenu, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);

    // Lets the data module put the cursor in a field by its column name. A name other than
    // CODE_LIEN or LIBELLE falls through to the address field, so a new field needs its own case
    // here.
    liste->MdLiens->FocusChamp = [this](const QString& champ) {
        QLineEdit* ed = champ == QLatin1String("CODE_LIEN") ? EdCodeLien
                        : champ == QLatin1String("LIBELLE") ? EdLibelle
                                                            : EdURL;
        ed->setFocus();
    };
    connect(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutLiensWeb::BtnEnregistrerClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutLiensWeb::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::close);
    // The callback above captures this window, which is deleted at each closing while the module
    // lives on. The lambda keeps its own copy of the module pointer, because the window's members
    // are already gone when destroyed is emitted. With the module as context, the connection also
    // ends if the module goes first.
    connect(this, &QObject::destroyed, liste->MdLiens, [md = liste->MdLiens] { md->FocusChamp = nullptr; });
}

void TFrmAjoutLiensWeb::showEvent(QShowEvent* e) {
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    EdCodeLien->setEnabled(ModeCreation); // a link's code is never changed
    TForm::showEvent(e);
    (ModeCreation ? EdCodeLien : EdLibelle)->setFocus();
}

// A Post that throws leaves the window open, so the user can correct the entry and save again.
// Refreshing and closing are reached after a Post that succeeded.
void TFrmAjoutLiensWeb::BtnEnregistrerClick() {
    TSQuery& q = *liste_->MdLiens->QrLiens;
    try {
        q.Post();
    } catch (const EAbort&) {
        return; // the window stays open with what was typed
    } catch (const std::exception& e) {
        MessageDlgErreur(QString::fromUtf8(e.what()));
        return;
    }
    Refreshe(q, {QStringLiteral("CODE_LIEN")});
    close();
}

// Asks first if the settings want it; a refusal returns before anything is touched, so typing can
// continue. The dataset is cancelled before close, so editer has nothing left to cancel. The close
// button and Escape do not come through here and therefore ask no question.
void TFrmAjoutLiensWeb::BtnAnnulerClick() {
    if (ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    Annuler({liste_->MdLiens->QrLiens});
    liste_->MdLiens->QrLiens->Cancel();
    close();
}
