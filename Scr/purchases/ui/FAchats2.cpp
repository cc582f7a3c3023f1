/*
 * Shows the expenses of a range and lets the user change them, with ChargerDepenses() at the
 * centre: it builds the filter from the controls, has md_ load the rows, writes the totals and
 * sets the buttons. The commands that change an expense first put the row of md_->TblAchat in the
 * right state, then open the entry dialog on the same module and load the list again.
 * LigneModifiable() decides whether the current row may be changed here, both for the state of the
 * buttons and inside most commands. The shared flag WMajTdB is lowered when the window is built
 * and raised by changes, and closing the window may then refresh the dashboard.
 */
#include "purchases/ui/FAchats2.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FormOpener.h"
#include "common/ui/ListeEntites.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/context/ApplicationContext.h"
#include "platform/core/NumberPicture.h"
#include "purchases/core/LivreAchats.h"
#include "purchases/core/MAchat.h"
#include "purchases/ui/EtatAchat.h"
#include "purchases/ui/FAjoutModAchat.h"
#include "purchases/ui/FStatAchat.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
QPushButton* cote(QWidget* parent, const char* nom, const QString& texte) {
    return Bouton(parent, nom, texte).taille(130, 32);
}
} // namespace

TFrmAchats2::TFrmAchats2(QWidget* parent) : TForm(parent), md_(new TMdAchat(this)) {
    setObjectName(QStringLiteral("FrmAchats2"));
    setWindowTitle(QStringLiteral("Dépenses (achats)"));
    EchapFerme(Fermeture::Reject);
    // A list window: only what is saved from here on asks for the dashboard to be refreshed.
    AppContext.principale.WMajTdB = false;

    LblEntite = new QLabel(QStringLiteral("Entité"), this);
    EdEntite = new QComboBox(this);
    EdEntite->setObjectName(QStringLiteral("EdEntite"));
    EdEntite->setMinimumWidth(220);
    RemplirListeEntites(EdEntite, LblEntite);
    EdDateDebut = new TPlannerDatePicker(this);
    EdDateDebut->setObjectName(QStringLiteral("EdDateDebut"));
    EdDateFin = new TPlannerDatePicker(this);
    EdDateFin->setObjectName(QStringLiteral("EdDateFin"));
    EdRecherche = new TAdvEdit(this);
    EdRecherche->setObjectName(QStringLiteral("EdRecherche"));
    EdRecherche->setMaxLength(60);
    EdRecherche->setPlaceholderText(QStringLiteral("Raison sociale du fournisseur ou du client"));
    BtnRechercher = Bouton(this, "BtnRechercher", QStringLiteral("Rechercher")).taille(110, 30);

    GrdAchats = CreerGrille(
        this, "GrdAchats", md_->DsAchat,
        {{QStringLiteral("AC_DATE"), QStringLiteral("Date"), Qt::AlignCenter, 90},
         {QStringLiteral("AC_REF"), QStringLiteral("Référence"), {}, 180},
         {kChampTiers, QStringLiteral("Fournisseur / Client"), {}, 260},
         {QStringLiteral("AC_MONTANT"), QStringLiteral("Montant"), Qt::AlignRight | Qt::AlignVCenter, 110},
         {QStringLiteral("NB_DOC"), QStringLiteral("Documents"), Qt::AlignRight | Qt::AlignVCenter, 80},
         {QStringLiteral("AC_POINTE"), QStringLiteral("Pointé"), Qt::AlignCenter, 60, QStringLiteral("T")}});
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblMontantInit = new QLabel(this);
    LblMontantInit->setObjectName(QStringLiteral("LblMontantInit"));
    for (QLabel* l : {LblTotal, LblMontantInit}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
    }

    BtnSupprimer = cote(this, "BtnSupprimer", QStringLiteral("Supprimer"));
    BtnStatAchat = cote(this, "BtnStatAchat", QStringLiteral("Statistiques"));
    BtnNumeriser = cote(this, "BtnNumeriser", QStringLiteral("Numériser doc"));
    BtnAjouterDoc = cote(this, "BtnAjouterDoc", QStringLiteral("Ajouter doc."));
    BtnVisuDoc = cote(this, "BtnVisuDoc", QStringLiteral("Visu. doc"));
    BtnPointe = cote(this, "BtnPointe", QStringLiteral("Pointer"));
    BtnImprimer = cote(this, "BtnImprimer", QStringLiteral("Imprimer"));
    // Moving to another row can go from an expense to a receipt or back, so the buttons are worked
    // out again after each move and not only after a load.
    Navigation = BoutonsNavigation::Creer(this, md_->TblAchat, [this] {
        EtatNavigation();
        MajBoutons();
    });
    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer")).taille(100, 34);
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier")).taille(100, 34);
    BtnDupliquer = Bouton(this, "BtnDupliquer", QStringLiteral("Dupliquer")).taille(100, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(100, 34);

    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->TblAchat); });
    actions_->Apres = [this] {
        EtatNavigation();
        MajBoutons();
    };
    // Each action is given its button along with the method to run. That is why BtnCreer,
    // BtnModifier and BtnSupprimer are missing from the RelierGarde lines below: connecting them
    // there too would run their command twice.
    ActCreer = actions_->Creer([this] { ActCreerExecute(); }, BtnCreer);
    ActModifier = actions_->Modifier([this] { ActModifierExecute(); }, BtnModifier);
    ActSupprimer =
        actions_->Supprimer([this] { ActSupprimerExecute(); }, BtnSupprimer, ActionsListe::ToucheSupprimer());
    actions_->DoubleClic(GrdAchats);
    RelierGarde(BtnRechercher, &QPushButton::clicked, this, &TFrmAchats2::BtnRechercherClick);
    RelierGarde(BtnDupliquer, &QPushButton::clicked, this, &TFrmAchats2::BtnDupliquerClick);
    RelierGarde(BtnPointe, &QPushButton::clicked, this, &TFrmAchats2::BtnPointeClick);
    RelierGarde(BtnStatAchat, &QPushButton::clicked, this, &TFrmAchats2::BtnStatAchatClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmAchats2::BtnImprimerClick);
    RelierGarde(BtnNumeriser, &QPushButton::clicked, this, &TFrmAchats2::BtnNumeriserClick);
    RelierGarde(BtnAjouterDoc, &QPushButton::clicked, this, &TFrmAchats2::BtnAjouterDocClick);
    RelierGarde(BtnVisuDoc, &QPushButton::clicked, this, &TFrmAchats2::BtnVisuDocClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* haut = new QHBoxLayout;
    haut->addWidget(LblEntite);
    haut->addWidget(EdEntite);
    haut->addWidget(new QLabel(QStringLiteral("Période du"), this));
    haut->addWidget(EdDateDebut);
    haut->addWidget(new QLabel(QStringLiteral("au"), this));
    haut->addWidget(EdDateFin);
    haut->addWidget(EdRecherche, 1);
    haut->addWidget(BtnRechercher);
    auto* cotes = new QVBoxLayout;
    for (QPushButton* b :
         {BtnSupprimer, BtnStatAchat, BtnNumeriser, BtnAjouterDoc, BtnVisuDoc, BtnPointe, BtnImprimer})
        cotes->addWidget(b);
    cotes->addStretch();
    auto* milieu = new QHBoxLayout;
    milieu->addWidget(GrdAchats, 1);
    milieu->addLayout(cotes);
    auto* totaux = new QGridLayout;
    // The empty first column takes all the spare width, which pushes the captions and amounts to
    // the right.
    totaux->setColumnStretch(0, 1);
    totaux->addWidget(new QLabel(QStringLiteral("Montant initial sur la période"), this), 0, 1);
    totaux->addWidget(LblMontantInit, 0, 2);
    totaux->addWidget(new QLabel(QStringLiteral("€"), this), 0, 3);
    totaux->addWidget(new QLabel(QStringLiteral("Total"), this), 1, 1);
    totaux->addWidget(LblTotal, 1, 2);
    totaux->addWidget(new QLabel(QStringLiteral("€"), this), 1, 3);
    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {Navigation.first, Navigation.prec, Navigation.suiv, Navigation.last})
        bas->addWidget(b);
    bas->addStretch();
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnDupliquer, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addLayout(milieu, 1);
    layout->addLayout(totaux);
    layout->addLayout(bas);

    // Set only now, because MajBoutons() uses the buttons and actions created above, and the
    // header gives those pointers no initial value. A call from the module before this point would
    // go through uninitialised pointers.
    md_->EtatBoutons = [this] {
        EtatNavigation();
        MajBoutons();
    };
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(1100, 640);
}

// The module was created with this form as its parent, so it is still alive here and goes only
// after this body has run. Clearing the callback keeps it from calling into a form that is already
// partly destroyed.
TFrmAchats2::~TFrmAchats2() {
    md_->EtatBoutons = nullptr;
}

void TFrmAchats2::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // Only a show made by the program sets the range back to the fiscal year and loads the list.
    // Restoring a minimised window is spontaneous and keeps the dates the user has chosen.
    if (e->spontaneous())
        return;
    EdDateDebut->setDate(WDtDebEx);
    EdDateFin->setDate(WDtFinEx);
    // Qt does not support exceptions leaving an event handler, so the load goes through Garde, as
    // the clicks go through RelierGarde. Garde returns a callable, hence the second pair of
    // parentheses.
    Garde([this] { ChargerDepenses(); })();
}

// The window is closed first, then the dashboard is brought up to date, and only when the settings
// are loaded with automatic calculation on.
void TFrmAchats2::done(int r) {
    TForm::done(r);
    if (ParamGene && ParamGene->CalculAuto())
        RafraichirTableauBordSiModifie();
}

void TFrmAchats2::ChargerDepenses() {
    FiltreDepenses f;
    f.debut = EdDateDebut->Date();
    f.fin = EdDateFin->Date();
    f.entite = EdEntite->currentText();
    f.recherche = EdRecherche->text();
    const double somme = md_->Charger(f);
    // The initial amount depends on the dates and the entity but not on the search text. With
    // 200.00 of initial expenses, a search that leaves rows worth 50.00 therefore shows a total of
    // 250.00.
    const double initial = MontantInitialDepenses(f.debut, f.fin, f.entite);
    LblMontantInit->setText(core::formatFloat(kFormatMontantDepense, initial));
    // Rounding is applied once, to the finished sum, so that binary remainders such as 0.1 + 0.2 =
    // 0.30000000000000004 do not reach the formatting.
    LblTotal->setText(core::formatFloat(kFormatMontantDepense, arrondi(somme + initial, 2)));
    EtatNavigation();
    MajBoutons();
}

// The two date fields are dealt with first, because ChargerDepenses() takes its range from them.
void TFrmAchats2::BtnRechercherClick() {
    LirePeriodeSaisie(EdDateDebut, EdDateFin);
    ChargerDepenses();
}

// Two separate conditions are at work: whether the list has rows at all, and whether the current
// one is an expense. With a receipt selected among several rows, Modifier and Supprimer are off
// while Statistiques and Imprimer stay on. Créer is left alone, since an expense can be added to
// an empty list.
void TFrmAchats2::MajBoutons() {
    // Active() is tested first, so IsEmpty() is not asked of a closed dataset.
    const bool lignes = md_->TblAchat->Active() && !md_->TblAchat->IsEmpty();
    // A receipt row belongs to the revenue book: shown here, changed there.
    const bool depense = md_->LigneModifiable();
    for (QPushButton* b : {BtnModifier, BtnSupprimer, BtnDupliquer, BtnPointe})
        b->setEnabled(depense);
    // The actions are set as well as their buttons, because an action can be triggered without its
    // button, by a key for example.
    ActModifier->setEnabled(depense);
    ActSupprimer->setEnabled(depense);
    BtnStatAchat->setEnabled(lignes);
    BtnImprimer->setEnabled(lignes);
    // A receipt's documents are the revenue book's.
    for (QPushButton* b : {BtnNumeriser, BtnAjouterDoc, BtnVisuDoc})
        b->setEnabled(depense && ServicesDocuments().Disponible());
}

// Copies the values of the current row, so the cursor must be on an expense when this is called;
// the callers test LigneModifiable() first. The fiscal year and the ID go together, and
// documents() uses the pair to find the row again.
RattachementDocument TFrmAchats2::rattachement() const {
    TDataSet& ds = *md_->TblAchat;
    RattachementDocument r;
    r.type = TypeRattachement::Depense;
    r.idExercice = ds.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger();
    r.idAchat = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    r.refAchatRec = ds.FieldByName(QStringLiteral("AC_REF")).AsString();
    r.fouCode = ds.FieldByName(QStringLiteral("AC_FOU_CODE")).AsString();
    return r;
}

void TFrmAchats2::documents(const std::function<void(const RattachementDocument&)>& fenetre) {
    if (!md_->LigneModifiable())
        return;
    // Taken before the window opens and before the list is loaded again. Being a copy, it still
    // names the right expense once the reload has moved the cursor.
    const RattachementDocument r = rattachement();
    fenetre(r);
    // the list again, on the same expense, for its count of documents
    ChargerDepenses();
    // a receipt row of the list may carry the same numbers: the expense is the row of origin "A"
    md_->TblAchat->Locate(QStringLiteral("ID_EXERCICE;ID;") + kChampOrigine,
                          QVariantList{r.idExercice, r.idAchat, QStringLiteral("A")});
    // ChargerDepenses() set the buttons for the row that was current just after the load, and
    // Locate() may have moved since. If the expense is no longer in the list, the buttons simply
    // follow whichever row is current.
    EtatNavigation();
    MajBoutons();
}

void TFrmAchats2::BtnNumeriserClick() {
    documents([this](const RattachementDocument& r) { ServicesDocuments().Numeriser(r, this); });
}

void TFrmAchats2::BtnAjouterDocClick() {
    documents([this](const RattachementDocument& r) { ServicesDocuments().Rattacher(r, this); });
}

void TFrmAchats2::BtnVisuDocClick() {
    // The row is tested first so that rattachement() is not read on a receipt. For such a row no
    // message appears: documents() makes the same test and returns at once.
    if (md_->LigneModifiable() && !ServicesDocuments().ADesDocuments(rattachement())) {
        MessageDlgErreur(QStringLiteral("Aucun document rattaché à cette dépense"));
        return;
    }
    documents([this](const RattachementDocument& r) { ServicesDocuments().Visualiser(r, this); });
}

void TFrmAchats2::EtatNavigation() {
    Navigation.Etat(md_->TblAchat);
}

// TblAchat must already be in insert or edit mode, because the dialog receives the module itself
// and works on its current row. The list is loaded again whether the entry was saved or given up.
void TFrmAchats2::ouvrirSaisie(bool creation) {
    // FrmAjoutModAchat is a QPointer, which Qt resets to null when the dialog is destroyed, so
    // data() gives either a living dialog or null.
    FormOpenerDetail::creerFicheSelect(
        TFrmAjoutModAchat::staticMetaObject, FrmAjoutModAchat.data(),
        [this, creation] { return new TFrmAjoutModAchat(*md_, creation, this); },
        [this](QDialog* d) { FrmAjoutModAchat = qobject_cast<TFrmAjoutModAchat*>(d); });
    ChargerDepenses();
}

// Creating does not depend on the current row, so LigneModifiable() is not asked here, unlike in
// the commands below.
void TFrmAchats2::ActCreerExecute() {
    md_->TblAchat->Insert();
    ouvrirSaisie(true);
}

void TFrmAchats2::ActModifierExecute() {
    // Tested again although MajBoutons() disables the action, so that keeping receipts unchanged
    // does not rest on the state of a button. It has to come before Edit().
    if (!md_->LigneModifiable())
        return;
    md_->TblAchat->Edit();
    ouvrirSaisie(false);
}

void TFrmAchats2::BtnDupliquerClick() {
    if (!md_->LigneModifiable())
        return;
    // Dupliquer() takes the place of Insert() here: the dialog then opens in creation mode on the
    // row it leaves current. The dashboard flag is raised before the dialog opens, whatever the
    // user does in it.
    md_->Dupliquer();
    AppContext.principale.WMajTdB = true;
    ouvrirSaisie(true);
}

void TFrmAchats2::ActSupprimerExecute() {
    if (!md_->LigneModifiable())
        return;
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes vous certain de vouloir supprimer cet enregistrement ?"),
                           QString()))
        return;
    // When Supprimer() returns false, neither the flag nor the list is touched, so a deletion that
    // did not happen causes no refresh.
    if (md_->Supprimer()) {
        AppContext.principale.WMajTdB = true;
        ChargerDepenses();
    }
}

// The list is not loaded again after ticking, so the cursor and the displayed totals stay where
// they are; only the buttons are updated.
void TFrmAchats2::BtnPointeClick() {
    md_->Pointer();
    AppContext.principale.WMajTdB = true;
    MajBoutons();
}

void TFrmAchats2::BtnStatAchatClick() {
    AfficherStatAchat(this);
}

void TFrmAchats2::BtnImprimerClick() {
    // The filter comes from the module and not from the controls, so dates changed without
    // clicking Rechercher are not picked up here.
    ImprimerLivreAchats(this, md_->Filtre());
}
