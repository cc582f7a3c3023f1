#include "contributions/ui/FTableAnnuelle.h"

#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ColorerBouton.h"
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

QPushButton* boutonListe(QWidget* parent, const char* nom, const QString& texte, int largeur = 90) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setAutoDefault(false);
    b->setMinimumWidth(largeur);
    return b;
}

QAction* actionListe(QWidget* fenetre, const char* nom, const QKeySequence& raccourci) {
    auto* a = new QAction(fenetre);
    a->setObjectName(QString::fromLatin1(nom));
    a->setShortcut(raccourci);
    a->setShortcutContext(Qt::WindowShortcut);
    fenetre->addAction(a);
    return a;
}

bool bullesListe() {
    return ParamGene && ParamGene->AppBulleAide();
}

} // namespace

// ---------------------------------------------------------------------------------------------

TFrmListeAnnuelle::TFrmListeAnnuelle(TMdTableAnnuelle* md, const Options& options, QWidget* parent)
    : TForm(parent), md_(md), options_(options) {
    md_->setParent(this);
    setObjectName(options.nom);
    setWindowTitle(options.titre);
    setFixedSize(options.taille);
    setKeyPreview(true);
    if (options.rafraichitPrincipale)
        AppContext.WMajTdB = false;

    contenu_ = new QVBoxLayout;
    BtnFirst = boutonListe(this, "BtnFirst", QStringLiteral("|<"), 36);
    BtnPrec = boutonListe(this, "BtnPrec", QStringLiteral("<"), 36);
    BtnSuiv = boutonListe(this, "BtnSuiv", QStringLiteral(">"), 36);
    BtnLast = boutonListe(this, "BtnLast", QStringLiteral(">|"), 36);
    BtnFirst->setToolTip(QStringLiteral("Premier"));
    BtnPrec->setToolTip(QStringLiteral("Précédent"));
    BtnSuiv->setToolTip(QStringLiteral("Suivant"));
    BtnLast->setToolTip(QStringLiteral("Dernier"));
    BtnCreer = boutonListe(this, "BtnCreer", QStringLiteral("Créer"));
    BtnModifier = boutonListe(this, "BtnModifier", QStringLiteral("Modifier"));
    BtnCreer->setToolTip(QStringLiteral("Créer (Ctrl+Inser)"));
    BtnModifier->setToolTip(QStringLiteral("Modifier (Ctrl+M)"));
    ActCreer = actionListe(this, "ActCreer", QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActModifier = actionListe(this, "ActModifier", QKeySequence(Qt::CTRL | Qt::Key_M));
    if (options.suppression) {
        BtnSupprimer = boutonListe(this, "BtnSupprimer", QStringLiteral("Supprimer"));
        BtnSupprimer->setToolTip(QStringLiteral("Supprimer (Ctrl+Suppr)"));
        ActSupprimer = actionListe(this, "ActSupprimer", QKeySequence(Qt::CTRL | Qt::Key_Delete));
    }
    BtnFermer = boutonListe(this, "BtnFermer", QStringLiteral("Fermer"));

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

    const auto garde = [](auto&& f) { return [f] { DataAware::Guarded(f); }; };
    connect(ActCreer, &QAction::triggered, this, garde([this] { Creer(); }));
    connect(ActModifier, &QAction::triggered, this, garde([this] { Modifier(); }));
    connect(BtnCreer, &QPushButton::clicked, ActCreer, &QAction::trigger);
    connect(BtnModifier, &QPushButton::clicked, ActModifier, &QAction::trigger);
    if (ActSupprimer) {
        connect(ActSupprimer, &QAction::triggered, this, garde([this] {
                    if (!md_->Vide())
                        Supprimer();
                    EtatNavigation();
                    EtatBoutons();
                }));
        connect(BtnSupprimer, &QPushButton::clicked, ActSupprimer, &QAction::trigger);
    }
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    const std::pair<QPushButton*, void (*)(TDataSet&)> navigation[] = {
        {BtnFirst, [](TDataSet& ds) { ds.First(); }},
        {BtnPrec, [](TDataSet& ds) { ds.Prior(); }},
        {BtnSuiv, [](TDataSet& ds) { ds.Next(); }},
        {BtnLast, [](TDataSet& ds) { ds.Last(); }},
    };
    for (const auto& [b, mouvement] : navigation)
        connect(b, &QPushButton::clicked, this, [this, m = mouvement] { Deplacer(m); });

    md_->EtatFenetre = [this] {
        EtatNavigation();
        EtatBoutons();
    };
    AfficherHint(*this, bullesListe());
    EtatNavigation();
    EtatBoutons();
}

TFrmListeAnnuelle::~TFrmListeAnnuelle() {
    md_->EtatFenetre = nullptr;
}

QTableView* TFrmListeAnnuelle::CreerGrille(const QString& nom,
                                           std::vector<DatasetTableModel::Column> colonnes,
                                           const QString& hint) {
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
        entete->resizeSection(c, std::max(entete->sectionSize(c), titre + 14));
    }
    entete->setStretchLastSection(true);
    connect(grille, &QTableView::clicked, this, [this] { EtatNavigation(); });
    connect(grille, &QTableView::doubleClicked, this,
            [this] { (md_->Vide() ? ActCreer : ActModifier)->trigger(); });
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
    TDataSet* ds = md_->Qr;
    const bool vide = md_->Vide();
    const bool debut = vide || ds->RecNo() <= 1;
    const bool fin = vide || ds->RecNo() >= ds->RecordCount();
    BtnFirst->setEnabled(!debut);
    BtnPrec->setEnabled(!debut);
    BtnSuiv->setEnabled(!fin);
    BtnLast->setEnabled(!fin);
}

void TFrmListeAnnuelle::EtatBoutons() {
    const bool ligne = !md_->Vide();
    BtnModifier->setEnabled(ligne);
    ActModifier->setEnabled(ligne);
    if (BtnSupprimer) {
        BtnSupprimer->setEnabled(ligne);
        ActSupprimer->setEnabled(ligne);
    }
}

void TFrmListeAnnuelle::Deplacer(void (*mouvement)(TDataSet&)) {
    DataAware::Guarded([&] { mouvement(*md_->Qr); });
    EtatNavigation();
}

void TFrmListeAnnuelle::Creer() {
    md_->FCreation = true;
    md_->Qr->Insert();
    OuvrirDialogue();
    EtatNavigation();
    EtatBoutons();
}

void TFrmListeAnnuelle::Modifier() {
    if (md_->Vide())
        return;
    md_->FCreation = false;
    md_->Qr->Edit();
    OuvrirDialogue();
    EtatNavigation();
    EtatBoutons();
}

bool TFrmListeAnnuelle::ConfirmerSuppression(const QString& question) {
    return !(ParamGene && ParamGene->OpeConfSupp()) || MessageDlgInfoAsk(question, {});
}

void TFrmListeAnnuelle::Supprimer() {
    md_->Qr->Delete();
}

bool TFrmListeAnnuelle::FormKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        BtnFermer->click();
        return true;
    }
    return false;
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
    setKeyPreview(true);
    contenu_ = new QVBoxLayout;
    BtnFermer = boutonListe(this, "BtnFermer", QStringLiteral("Fermer"));
    BtnAnnuler = boutonListe(this, "BtnAnnuler", QStringLiteral("Annuler"));
    BtnEnregistrer = boutonListe(this, "BtnEnregistrer", QStringLiteral("Enregistrer"));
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
    md_->FocusChamp = [this](const QString& colonne) {
        if (TDBAdvEdit* e = edits_.value(colonne); e && e->isEnabled())
            e->setFocus();
    };
}

TFrmSaisieAnnuelle::~TFrmSaisieAnnuelle() {
    md_->FocusChamp = nullptr;
}

TDBAdvEdit* TFrmSaisieAnnuelle::Champ(const QString& nom, const QString& colonne, int entiers,
                                      int decimales) {
    auto* e = new TDBAdvEdit(this);
    e->setObjectName(nom);
    e->setEditType(decimales > 0 ? TAdvEditType::etFloat : TAdvEditType::etNumeric);
    e->NbEntiers = entiers;
    e->NbDecimales = decimales;
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    e->SetDataField(md_->Ds, colonne);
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
    connect(c, &QCheckBox::clicked, this,
            [this](bool coche) { DataAware::Guarded([&] { ForcerClick(coche); }); });
    CbxForcer = c;
    return c;
}

void TFrmSaisieAnnuelle::ActiverMontants(bool actif) {
    for (TDBAdvEdit* e : montants_)
        e->setEnabled(actif);
}

void TFrmSaisieAnnuelle::ForcerClick(bool coche) {
    ActiverMontants(coche);
}

void TFrmSaisieAnnuelle::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    if (EdAnnee) {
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
        if (EnEdition(md_->Qr))
            md_->Qr->Post();
        if (options_.majTableauBord)
            AppContext.WMajTdB = true;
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
    reject();
}

bool TFrmSaisieAnnuelle::FormKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        (options_.echapAnnule ? BtnAnnuler : BtnFermer)->click();
        return true;
    }
    return false;
}

void TFrmSaisieAnnuelle::AnnulerSaisie() {
    DataAware::Guarded([this] {
        if (EnEdition(md_->Qr))
            md_->Qr->Cancel();
        Annuler({md_->Qr});
    });
}

void TFrmSaisieAnnuelle::done(int r) {
    // Whatever closes the dialog, a row still being edited is given up.
    AnnulerSaisie();
    TForm::done(r);
}
