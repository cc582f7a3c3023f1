/*
 * Gives yearly tables two base windows: a list with navigation, create, modify and optional delete
 * buttons, and an entry dialog for a single row. Both work on one TMdTableAnnuelle: the list sets
 * FCreation and puts the dataset in insert or edit mode, then OuvrirDialogue opens the dialog,
 * which posts the row or gives it up on closing. The module calls back into the windows through
 * EtatFenetre and FocusChamp, which their destructors clear. Derived classes supply the grids or
 * fields and override hooks such as FormShow and OuvrirDialogue.
 */
#include "contributions/ui/FTableAnnuelle.h"

#include "common/ui/ActionsListe.h"
#include "common/ui/Navigation.h"

#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contributions/core/MTableAnnuelle.h"
#include "platform/context/ApplicationContext.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/TParamGeneraux.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

bool bullesListe() {
    return ParamGene && ParamGene->AppBulleAide();
}

} // namespace

// ---------------------------------------------------------------------------------------------

TFrmListeAnnuelle::TFrmListeAnnuelle(TMdTableAnnuelle* md, const Options& options, QWidget* parent)
    : TForm(parent), md_(md), options_(options) {
    // The list window owns the module, which is freed with it; the entry dialog does not take it
    // over.
    md_->setParent(this);
    setObjectName(options.nom);
    setWindowTitle(options.titre);
    setFixedSize(options.taille);
    // The button is created further down; the lambda reads the member when Escape is pressed, so
    // this order works.
    EchapAppelle([this] { BtnFermer->click(); }, Modificateurs::Aucun);
    // Cleared at opening, so that a flag found set when the window closes was raised in the
    // meantime.
    if (options.rafraichitPrincipale)
        AppContext.principale.WMajTdB = false;

    contenu_ = new QVBoxLayout;
    BoutonsNavigation::Options nav;
    nav.bulles = {QStringLiteral("Premier"), QStringLiteral("Précédent"), QStringLiteral("Suivant"),
                  QStringLiteral("Dernier")};
    nav.taille = {};
    nav.forme = [](QPushButton* b) { b->setMinimumWidth(36); };
    const BoutonsNavigation n = BoutonsNavigation::Creer(
        this, md_->Qr, [this] { EtatNavigation(); }, nav);
    BtnFirst = n.first;
    BtnPrec = n.prec;
    BtnSuiv = n.suiv;
    BtnLast = n.last;
    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer")).minimum(90);
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier")).minimum(90);
    BtnCreer->setToolTip(QStringLiteral("Créer (Ctrl+Inser)"));
    BtnModifier->setToolTip(QStringLiteral("Modifier (Ctrl+M)"));
    // Without this option no delete button or action is created, which is why the loops over the
    // buttons skip null pointers.
    if (options.suppression) {
        BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer")).minimum(90);
        BtnSupprimer->setToolTip(QStringLiteral("Supprimer (Ctrl+Suppr)"));
    }
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).minimum(90);

    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {BtnFirst, BtnPrec, BtnSuiv, BtnLast})
        bas->addWidget(b);
    bas->addStretch();
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnSupprimer, BtnFermer})
        if (b)
            bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(contenu_, 1);
    layout->addLayout(bas);

    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->Qr); });
    actions_->Apres = [this] {
        EtatNavigation();
        EtatBoutons();
    };
    ActCreer = actions_->Creer([this] { Creer(); }, BtnCreer);
    ActModifier = actions_->Modifier([this] { Modifier(); }, BtnModifier);
    if (options.suppression)
        ActSupprimer = actions_->Supprimer(
            [this] {
                // An empty list stops here, so overrides of Supprimer called by this action can
                // count on a row being there.
                if (!md_->Vide())
                    Supprimer();
            },
            BtnSupprimer);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    md_->EtatFenetre = [this] {
        EtatNavigation();
        EtatBoutons();
    };
    AfficherHint(*this, bullesListe());
    EtatNavigation();
    EtatBoutons();
}

TFrmListeAnnuelle::~TFrmListeAnnuelle() {
    // The module is a child of the window and is destroyed after this body has run; without the
    // reset, a late call would reach a window already half destroyed.
    md_->EtatFenetre = nullptr;
}

QTableView* TFrmListeAnnuelle::CreerGrille(const QString& nom,
                                           std::vector<DatasetTableModel::Column> colonnes,
                                           const QString& hint) {
    // Needs md_ and actions_, so grids can be created only once the base constructor has run. The
    // model below is a child of the grid and goes with it.
    auto* grille = new QTableView(this);
    grille->setObjectName(nom);
    grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    grille->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->verticalHeader()->hide();
    grille->setToolTip(hint);
    auto* modele = new DatasetTableModel(md_->Ds, grille);
    modele->SetColumns(std::move(colonnes));
    modele->AttachView(grille);
    // Every title shows whole, on as many lines as it has, in the header's bold face.
    QHeaderView* entete = grille->horizontalHeader();
    QFont gras = entete->font();
    gras.setBold(true);
    const QFontMetrics fm(gras);
    for (int c = 0; c < modele->columnCount(); ++c) {
        int titre = 0;
        for (const QString& ligne : modele->headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n')))
            titre = std::max(titre, fm.horizontalAdvance(ligne));
        // Columns are widened, never narrowed: if the longest title line takes 120 pixels, a
        // column of 70 becomes 134; if it takes 50, the column stays at 70.
        entete->resizeSection(c, std::max(entete->sectionSize(c), titre + 14));
    }
    entete->setStretchLastSection(true);
    connect(grille, &QTableView::clicked, this, [this] { EtatNavigation(); });
    actions_->DoubleClic(grille, false);
    grilles_.push_back(grille);
    return grille;
}

QLabel* TFrmListeAnnuelle::Note(const QString& nom, const QString& texte) {
    auto* l = new QLabel(texte, this);
    l->setObjectName(nom);
    l->setWordWrap(true);
    return l;
}

void TFrmListeAnnuelle::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // exchange returns the former value, so only the first show gets past this test; hiding and
    // showing the window again does not reopen the list.
    if (std::exchange(montre_, true))
        return;
    DataAware::Guarded([this] { FormShow(); });
}

void TFrmListeAnnuelle::FormShow() {
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnSupprimer})
        if (b)
            ColorerBoutonSurvol(b, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    OuvrirListe();
    EtatNavigation();
    EtatBoutons();
}

void TFrmListeAnnuelle::OuvrirListe() {
    md_->Rouvrir();
}

void TFrmListeAnnuelle::EtatNavigation() {
    ::EtatNavigation(md_->Qr, BtnFirst, BtnPrec, BtnSuiv, BtnLast);
}

void TFrmListeAnnuelle::EtatBoutons() {
    actions_->Etat();
}

void TFrmListeAnnuelle::Creer() {
    if (!PeutSaisir())
        return;
    // The flag and the insert come before the dialog: its showEvent reads FCreation to unlock the
    // year, and its fields are bound to the row being inserted.
    md_->FCreation = true;
    md_->Qr->Insert();
    OuvrirDialogue();
    EtatNavigation();
    EtatBoutons();
}

void TFrmListeAnnuelle::Modifier() {
    if (md_->Vide() || !PeutSaisir())
        return;
    md_->FCreation = false;
    md_->Qr->Edit();
    OuvrirDialogue();
    EtatNavigation();
    EtatBoutons();
}

bool TFrmListeAnnuelle::ConfirmerSuppression(const QString& question) {
    // No question is asked when the settings are missing or the option is off: the answer is then
    // yes.
    return !(ParamGene && ParamGene->OpeConfSupp()) || MessageDlgInfoAsk(question, {});
}

bool TFrmListeAnnuelle::SupprimerAnneeSansDocuments(const QString& question) {
    // The current row's year serves both the document check and the question, which for 2024 ends
    // in "2024 ?". Both refusals return false before Delete, so true means the row is gone.
    const int annee = md_->AnneeCourante();
    if (md_->NbFactures(annee) > 0) {
        MessageDlgErreur(
            QStringLiteral("Il existe des factures ou devis pour l'année, <B>suppression impossible</B> !"));
        return false;
    }
    if (!ConfirmerSuppression(question + QString::number(annee) + QStringLiteral(" ?")))
        return false;
    md_->Qr->Delete();
    return true;
}

void TFrmListeAnnuelle::Supprimer() {
    // Deletes without asking; a list that needs a confirmation or a check on documents overrides
    // this.
    md_->Qr->Delete();
}

void TFrmListeAnnuelle::done(int r) {
    TForm::done(r);
    if (options_.rafraichitPrincipale)
        RafraichirTableauBordSiModifie();
}

// ---------------------------------------------------------------------------------------------

TFrmSaisieAnnuelle::TFrmSaisieAnnuelle(TMdTableAnnuelle* md, const Options& options, QWidget* parent)
    : TForm(parent), md_(md), options_(options) {
    setObjectName(options.nom);
    setWindowTitle(options.titre);
    setFixedSize(options.taille);
    // Escape acts as one of two buttons: Annuler may ask for confirmation, while Fermer closes at
    // once. Either way, closing gives up the row being edited.
    EchapAppelle([this] { (options_.echapAnnule ? BtnAnnuler : BtnFermer)->click(); }, Modificateurs::Aucun);
    contenu_ = new QVBoxLayout;
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).minimum(90);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).minimum(90);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer")).minimum(90);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnFermer);
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnEnregistrer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(contenu_, 1);
    layout->addLayout(bas);
    connect(BtnEnregistrer, &QPushButton::clicked, this, &TFrmSaisieAnnuelle::BtnEnregistrerClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFrmSaisieAnnuelle::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &TFrmSaisieAnnuelle::BtnFermerClick);
    // value() gives a null pointer for a column with no field here, so an unknown name does
    // nothing; a disabled field is left alone too.
    md_->FocusChamp = [this](const QString& colonne) {
        if (TDBAdvEdit* e = edits_.value(colonne); e && e->isEnabled())
            e->setFocus();
    };
}

TFrmSaisieAnnuelle::~TFrmSaisieAnnuelle() {
    // The callback captures this dialog, while the module belongs to the list and can outlive it;
    // left in place, the callback would point to a destroyed object.
    md_->FocusChamp = nullptr;
}

TDBAdvEdit* TFrmSaisieAnnuelle::Champ(const QString& nom, const QString& colonne, int entiers,
                                      int decimales) {
    auto* e = new TDBAdvEdit(this);
    e->setObjectName(nom);
    // The decimals choose the type: 0, as for the year, gives etNumeric, and 2 would give etFloat.
    e->setEditType(decimales > 0 ? TAdvEditType::etFloat : TAdvEditType::etNumeric);
    e->NbEntiers = entiers;
    e->NbDecimales = decimales;
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    e->SetDataField(md_->Ds, colonne);
    // Registers the field for FocusChamp; a second field on the same column would take the place
    // of the first.
    edits_.insert(colonne, e);
    return e;
}

TDBAdvEdit* TFrmSaisieAnnuelle::ChampAnnee(const QString& nom) {
    EdAnnee = Champ(nom, QStringLiteral("ANNEE"), 4, 0);
    EdAnnee->setFixedWidth(60);
    return EdAnnee;
}

QCheckBox* TFrmSaisieAnnuelle::CaseForcer(const QString& nom, const QString& texte, const QString& colonne,
                                          const QString& hint) {
    auto* c = new QCheckBox(texte, this);
    c->setObjectName(nom);
    c->setToolTip(hint);
    FieldBinder::Bind(c, md_->Ds, colonne);
    RelierGarde(c, &QCheckBox::clicked, this, &TFrmSaisieAnnuelle::ForcerClick);
    CbxForcer = c;
    return c;
}

void TFrmSaisieAnnuelle::ActiverMontants(bool actif) {
    for (TDBAdvEdit* e : montants_)
        e->setEnabled(actif);
}

void TFrmSaisieAnnuelle::ForcerClick(bool coche) {
    // The amounts follow the box: ticked, they can be typed in; unticked, they are locked.
    ActiverMontants(coche);
}

void TFrmSaisieAnnuelle::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    if (EdAnnee) {
        // The year can be typed only while creating and stays locked on an existing row. Enabling
        // comes before setFocus, which has no effect on a disabled widget.
        EdAnnee->setEnabled(md_->FCreation);
        if (md_->FCreation)
            EdAnnee->setFocus();
    }
    DataAware::Guarded([this] { FormShow(); });
    AfficherHint(*this, bullesListe());
}

void TFrmSaisieAnnuelle::FormShow() {}

void TFrmSaisieAnnuelle::BtnEnregistrerClick() {
    DataAware::Guarded([this] {
        // If Post throws, the rest of the lambda is skipped: the flag is not raised,
        // ApresEnregistrement does not run and the dialog is not accepted.
        if (EnEdition(md_->Qr))
            md_->Qr->Post();
        if (options_.majTableauBord)
            AppContext.principale.WMajTdB = true;
        ApresEnregistrement();
        accept();
    });
}

void TFrmSaisieAnnuelle::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), {}))
        return;
    AnnulerSaisie();
    reject();
}

void TFrmSaisieAnnuelle::BtnFermerClick() {
    // Asks nothing, unlike Annuler; the row is given up in done().
    reject();
}

void TFrmSaisieAnnuelle::AnnulerSaisie() {
    DataAware::Guarded([this] {
        // This method can run twice, from Annuler and then from done(), and also after a save; the
        // test keeps Cancel for a row still being edited.
        if (EnEdition(md_->Qr))
            md_->Qr->Cancel();
        Annuler({md_->Qr});
    });
}

void TFrmSaisieAnnuelle::done(int r) {
    // Whatever closes the dialog, a row still being edited is given up.
    AnnulerSaisie();
    // accept() and reject() both come through done(), so the row is released before the base class
    // closes the dialog.
    TForm::done(r);
}
