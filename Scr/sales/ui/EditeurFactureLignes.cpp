// The editor's lines panel: the grid, the line actions and the navigation among lines.
#include "sales/ui/EditeurFactureLignes.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/Navigation.h"
#include "common/ui/RelierGarde.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/HandlerGuard.h"
#include "sales/core/MFactures.h"
#include "sales/ui/DialoguesEditeur.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace EditeurDocument;
using EditeurFacture::u;

namespace {
// The component names of the four button sets, add to down.
const char* const kJeux[4][5] = {
    {"BtnAjoutLigFact", "BtnModLigFact", "BtnSuppLigFact", "BtnUp", "BtnDown"},
    {"BtnAjoutLigneDevis", "BtnModifierLigneDevis", "BtnSupprimerLigneDevis", "BtnMonterLigneDevis",
     "BtnDescendreLigneDevis"},
    {"BtnAjoutLigBdC", "BtnModLigBdC", "BtnSuppLigBdC", "BtnUpBdC", "BtnDownBdC"},
    {"BtnAjoutLigAvoir", "BtnModifierLigneAvoir", "BtnSupprimerLigneAvoir", "BtnMonterLigneAvoir",
     "BtnDescendreLigneAvoir"},
};
const char* const kLibelles[5] = {"LblAjoutLigFact", "LblModifLigFacture", "LblSuppLigFacture",
                                  "LblMonterLigFacture", "LblDownLigFacture"};
const char* const kActions[5] = {"ActCreer", "ActModifier", "ActSupprimer", "ActMonter", "ActDescendre"};
const char* const kSymboles[5] = {"+", "✎", "−", "▲", "▼"};
const QKeySequence kRaccourcis[5] = {QKeySequence(Qt::CTRL | Qt::Key_Insert),
                                     QKeySequence(Qt::CTRL | Qt::Key_M),
                                     QKeySequence(Qt::CTRL | Qt::Key_Delete),
                                     QKeySequence(Qt::CTRL | Qt::Key_U), QKeySequence(Qt::CTRL | Qt::Key_D)};
constexpr int kColonneDesignation = 1;
} // namespace

TPanneauLignes::TPanneauLignes(IEditeurFacture& editeur, QWidget* parent)
    : TPanneauEditeur("PnlLignes", editeur, parent) {
    TDataSource* ds = &md().Source(QStringLiteral("DsLigFactAff"));
    const LargeursColonnes l = LargeursActivite(-1);
    DbgFactDev = CreerGrille(
        this, "DbgFactDev", ds,
        {{QStringLiteral("ART_CODE"), u("Produit"), Qt::AlignLeft | Qt::AlignVCenter, l[0]},
         {QStringLiteral("ART_DESIGNATION_TXT"), u("Désignation"), Qt::AlignLeft | Qt::AlignVCenter, l[1]},
         {QStringLiteral("TYPE_ART"), u("B/S"), Qt::AlignLeft | Qt::AlignVCenter, l[2]},
         {QStringLiteral("ARt_QTE"), u("Qté ou Hr."), Qt::AlignRight | Qt::AlignVCenter, l[3]},
         {QStringLiteral("ART_UNITE"), u("Unité"), Qt::AlignLeft | Qt::AlignVCenter, l[4]},
         {QStringLiteral("ART_PU"), u("P.U. brut"), Qt::AlignRight | Qt::AlignVCenter, l[5]},
         {QStringLiteral("DF_MNT_LIG"), u("Total Brut"), Qt::AlignRight | Qt::AlignVCenter, l[6]},
         {QStringLiteral("DF_TYPE_REMISE"), u("Type remise"), Qt::AlignCenter, l[7]},
         {QStringLiteral("DF_REMISE"), u("Remise"), Qt::AlignRight | Qt::AlignVCenter, l[8]},
         {QStringLiteral("DF_MNT_LIG_TTC"), u("Total Net"), Qt::AlignRight | Qt::AlignVCenter, l[9]}});
    DbgFactDev->horizontalHeader()->setStretchLastSection(false);
    DbgFactDev->setMouseTracking(true);
    DbgFactDev->viewport()->installEventFilter(this);
    DbgFactDev->setContextMenuPolicy(Qt::CustomContextMenu);
    RveHint = new QTextBrowser(this);
    RveHint->setObjectName(QStringLiteral("RveHint"));
    RveHint->setOpenLinks(false);
    RveHint->setWindowFlags(Qt::ToolTip);
    RveHint->resize(320, 140);
    RveHint->hide();

    // Tight, so that the lines keep their room on a small screen.
    auto* boutons = new QGridLayout;
    boutons->setVerticalSpacing(2);
    for (int a = 0; a < 5; ++a) {
        QAction* act = new QAction(this);
        act->setObjectName(QString::fromLatin1(kActions[a]));
        act->setShortcut(kRaccourcis[a]);
        act->setShortcutContext(Qt::WindowShortcut);
        parent->addAction(act);
        actions_[a] = act;
        libelles_[a] = new QLabel(this);
        libelles_[a]->setObjectName(QString::fromLatin1(kLibelles[a]));
        for (int j = 0; j < 4; ++j) {
            QPushButton* b = Bouton(this, kJeux[j][a], QString::fromUtf8(kSymboles[a])).taille(34, 28).gris();
            jeux_[size_t(j)][size_t(a)] = b;
            connect(b, &QPushButton::clicked, act, &QAction::trigger);
            boutons->addWidget(b, a, 0);
        }
        boutons->addWidget(libelles_[a], a, 1);
    }
    connect(actions_[0], &QAction::triggered, this, Garde([this] { ActCreerExecute(); }));
    connect(actions_[1], &QAction::triggered, this, Garde([this] { ActModifierExecute(); }));
    connect(actions_[2], &QAction::triggered, this, Garde([this] { ActSupprimerExecute(); }));
    connect(actions_[3], &QAction::triggered, this, Garde([this] { ActMonterExecute(); }));
    connect(actions_[4], &QAction::triggered, this, Garde([this] { ActDescendreExecute(); }));
    dupliquer_ = new QAction(u("Dupliquer la ligne"), this);
    dupliquer_->setObjectName(QStringLiteral("Dupliquerlaligne1"));
    connect(dupliquer_, &QAction::triggered, this, Garde([this] { Dupliquerlaligne1Click(); }));
    connect(DbgFactDev, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PopupMenu1"));
        menu.addAction(dupliquer_);
        menu.exec(DbgFactDev->viewport()->mapToGlobal(p));
    });
    connect(DbgFactDev, &QTableView::doubleClicked, this,
            Garde([this](const QModelIndex&) { DbgFactDevDblClick(); }));
    connect(DbgFactDev, &QTableView::clicked, this,
            Garde([this](const QModelIndex&) { ActiverNavigation(); }));

    BoutonsNavigation::Options options;
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    options.forme = [](QPushButton* b) { ColorerBoutonSurvol(b, 0xE0E0E0, 0xA6A6A6); };
    navigation_ = new BoutonsNavigation(BoutonsNavigation::Creer(
        this, [this]() -> TDataSet* { return &md().CdsLigFactAff(); }, [this] { ActiverNavigation(); },
        options));

    auto* gauche = new QVBoxLayout;
    gauche->addLayout(boutons);
    gauche->addStretch();
    auto* nav = new QHBoxLayout;
    navigation_->AjouterA(nav);
    nav->addStretch();
    gauche->addLayout(nav);
    auto* racine = new QHBoxLayout(this);
    racine->setContentsMargins(6, 2, 6, 2);
    racine->addLayout(gauche);
    racine->addWidget(DbgFactDev, 1);
}

TPanneauLignes::~TPanneauLignes() {
    delete navigation_;
}

QList<QWidget*> TPanneauLignes::OrdreTabulation() const {
    QList<QWidget*> ordre{DbgFactDev};
    for (QPushButton* b : navigation_->Boutons())
        ordre << b;
    return ordre;
}

void TPanneauLignes::Presenter(const PresentationType& p) {
    for (int j = 0; j < 4; ++j)
        for (QPushButton* b : jeux_[size_t(j)])
            b->setVisible(j == int(p.jeu));
    for (int a = 0; a < 5; ++a) {
        libelles_[size_t(a)]->setText(p.libellesLignes[size_t(a)]);
        for (const auto& jeu : jeux_)
            jeu[size_t(a)]->setToolTip(p.libellesLignes[size_t(a)]);
    }
}

void TPanneauLignes::Colonnes(const LargeursColonnes& largeurs) {
    for (int c = 0; c < kNombreColonnes; ++c) {
        DbgFactDev->setColumnHidden(c, largeurs[size_t(c)] == 0);
        if (largeurs[size_t(c)] > 0)
            DbgFactDev->setColumnWidth(c, largeurs[size_t(c)]);
    }
}

void TPanneauLignes::FormatPrix(bool troisDecimales) {
    const QString format = core::picturePrixUnitaire(troisDecimales);
    md().CdsLigFactAff().FieldByName(QStringLiteral("ART_PU")).SetDisplayFormat(format);
    TSQuery& stockees = md().TblLigDF();
    if (stockees.Active())
        stockees.FieldByName(QStringLiteral("ART_PU")).SetDisplayFormat(format);
}

bool TPanneauLignes::actionsOuvertes() const {
    return !bloque_;
}

void TPanneauLignes::ActiverActions() {
    bloque_ = false;
    DbgFactDev->setEnabled(true);
    TClientDataSet& lignes = md().CdsLigFactAff();
    const int nombre = lignes.Active() ? lignes.RecordCount() : 0;
    const int rang = nombre > 0 ? lignes.FieldByName(QStringLiteral("DF_NB_LIG")).AsInteger() : 0;
    const ActionsLignes a = EtatActionsLignes(nombre, rang, editeur_.Consultation());
    const bool saisie = static_cast<bool>(DialoguesEditeurFacture().SaisieLigne);
    const bool etats[5] = {a.creer && saisie, a.modifier && saisie, a.supprimer, a.monter, a.descendre};
    for (int i = 0; i < 5; ++i) {
        actions_[size_t(i)]->setEnabled(etats[i]);
        for (const auto& jeu : jeux_)
            jeu[size_t(i)]->setEnabled(etats[i]);
        libelles_[size_t(i)]->setEnabled(etats[i]);
    }
    dupliquer_->setEnabled(a.creer && saisie && nombre > 0);
}

void TPanneauLignes::Bloquer() {
    // The grid stays readable (it scrolls, a double click says the document cannot change):
    // only the line actions are locked.
    bloque_ = true;
    for (int i = 0; i < 5; ++i) {
        actions_[size_t(i)]->setEnabled(false);
        for (const auto& jeu : jeux_)
            jeu[size_t(i)]->setEnabled(false);
        libelles_[size_t(i)]->setEnabled(false);
    }
    dupliquer_->setEnabled(false);
}

void TPanneauLignes::ActiverNavigation() {
    TClientDataSet& lignes = md().CdsLigFactAff();
    std::array<bool, 4> etats{false, false, false, false};
    if (lignes.Active() && !lignes.IsEmpty()) {
        const int rang = lignes.RecNo(), nombre = lignes.RecordCount();
        etats = {rang > 1, rang > 1, rang < nombre, rang < nombre};
    }
    const auto b = navigation_->Boutons();
    for (size_t i = 0; i < 4; ++i)
        b[i]->setEnabled(etats[i]);
}

void TPanneauLignes::NavigationInactive() {
    for (QPushButton* b : navigation_->Boutons())
        b->setEnabled(false);
}

void TPanneauLignes::saisirLigne() {
    TClientDataSet& lignes = md().CdsLigFactAff();
    const auto& saisie = DialoguesEditeurFacture().SaisieLigne;
    try {
        if (saisie)
            saisie(md(), window());
    } catch (...) {
        if (lignes.State() != TDataSetState::dsBrowse)
            lignes.Cancel();
        throw;
    }
    // A line the dialog left open is not kept half-typed.
    if (lignes.State() != TDataSetState::dsBrowse)
        lignes.Cancel();
    editeur_.RafraichirTotaux();
    editeur_.RafraichirLignes();
}

void TPanneauLignes::ActCreerExecute() {
    if (!actions_[0]->isEnabled())
        return;
    md().CdsLigFactAff().Append();
    saisirLigne();
}

void TPanneauLignes::ActModifierExecute() {
    TClientDataSet& lignes = md().CdsLigFactAff();
    if (!actions_[1]->isEnabled() || lignes.IsEmpty())
        return;
    lignes.Edit();
    if (lignes.FieldByName(QStringLiteral("SERV_PERS")).AsString() != QLatin1String("T")) {
        saisirLigne();
        return;
    }
    // The dialog sees only this line's interventions.
    TClientDataSet& interventions = md().CdsInterventions();
    const QString num = lignes.FieldByName(QStringLiteral("DF_NUM")).AsString();
    const QString art = lignes.FieldByName(QStringLiteral("ART_CODE")).AsString();
    const QString type = lignes.FieldByName(QStringLiteral("DF_TYPE")).AsString();
    const int lig = lignes.FieldByName(QStringLiteral("DF_LIG")).AsInteger();
    THandlerGuard garde;
    interventions.SetFilter([=](TDataSet& ds) {
        return ds.FieldByName(QStringLiteral("DF_NUM")).AsString() == num &&
               ds.FieldByName(QStringLiteral("ART_CODE")).AsString() == art &&
               ds.FieldByName(QStringLiteral("DF_TYPE")).AsString() == type &&
               ds.FieldByName(QStringLiteral("DF_LIG")).AsInteger() == lig;
    });
    garde.AtExit([&interventions] { interventions.ClearFilter(); });
    saisirLigne();
}

void TPanneauLignes::ActSupprimerExecute() {
    if (!actions_[2]->isEnabled())
        return;
    SupprimerLigne(md());
    editeur_.RafraichirTotaux();
    editeur_.RafraichirLignes();
}

void TPanneauLignes::ActMonterExecute() {
    if (actions_[3]->isEnabled())
        MonterLigne(md());
    editeur_.RafraichirLignes();
}

void TPanneauLignes::ActDescendreExecute() {
    if (actions_[4]->isEnabled())
        DescendreLigne(md());
    editeur_.RafraichirLignes();
}

void TPanneauLignes::Dupliquerlaligne1Click() {
    if (bloque_ || editeur_.Consultation())
        return;
    if (DupliquerLigne(md()))
        saisirLigne();
}

void TPanneauLignes::DbgFactDevDblClick() {
    ActiverNavigation();
    if (editeur_.Consultation()) {
        MessageDlgErreur(u("Cette facture n'est plus modifiable"));
        return;
    }
    if (!md().CdsLigFactAff().IsEmpty())
        ActModifierExecute();
}

bool TPanneauLignes::eventFilter(QObject* objet, QEvent* e) {
    if (objet == DbgFactDev->viewport()) {
        if (e->type() == QEvent::MouseMove)
            designationSurvolee(static_cast<QMouseEvent*>(e)->position().toPoint());
        else if (e->type() == QEvent::Leave)
            RveHint->hide();
    }
    return TPanneauEditeur::eventFilter(objet, e);
}

void TPanneauLignes::designationSurvolee(const QPoint& position) {
    const QModelIndex index = DbgFactDev->indexAt(position);
    if (!index.isValid() || index.column() != kColonneDesignation) {
        RveHint->hide();
        return;
    }
    // The rich designation of the line under the mouse; the current line stays where it is.
    TClientDataSet& lignes = md().CdsLigFactAff();
    const QString riche =
        lignes.DisplayValue(index.row(), lignes.FieldByName(QStringLiteral("ART_DESIGNATION"))).toString();
    if (riche.trimmed().isEmpty()) {
        RveHint->hide();
        return;
    }
    RveHint->setHtml(riche);
    const QRect cellule = DbgFactDev->visualRect(index);
    RveHint->move(DbgFactDev->viewport()->mapToGlobal(QPoint(cellule.right(), cellule.top())));
    RveHint->show();
}
