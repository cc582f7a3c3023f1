#include "clients/ui/FClients.h"

#include "clients/core/ExportClients.h"
#include "clients/core/MClient.h"
#include "clients/ui/FChoixExport.h"
#include "clients/ui/FChoixSuiviNote.h"
#include "clients/ui/FExportContact.h"
#include "clients/ui/FImpData_2.h"
#include "clients/ui/FInfosCli.h"
#include "clients/ui/FModCodeCli.h"
#include "clients/ui/FNote.h"
#include "clients/ui/FSuiviClient.h"
#include "common/core/AccesChamps.h"
#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/core/ServicesDocuments.h"
#include "common/core/ServicesMessagerie.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FormOpener.h"
#include "common/ui/ImportClasseur.h"
#include "common/ui/ModeleInscrit.h"
#include "common/ui/Navigation.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "db/procedures/Clients.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QAction>
#include <QColor>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

QPointer<TFrmClients> FrmClients;

namespace {
// The windows of other subsystems the list opens by name.
const QString kCarte = QStringLiteral("TFrmAjoutModClient_2");
// The history and the articles bought, for the current client of the list's module, which they are
// given: their openers run the
// period dialog and the computation before their window.
const QString kHistorique = QStringLiteral("TFrmHistoriqueClient");
const QString kArticles = QStringLiteral("TFrmArticleClient");

// The grid's columns, in TColonneTri's order, then the two hidden registration columns.
const std::vector<DatasetTableModel::Column> kColonnesGrille = {
    {QStringLiteral("CLI_CODE"), QStringLiteral("Code Client"), {}, 95},
    {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale"), {}, 250},
    {QStringLiteral("LIB_CIV"), QStringLiteral("Catégorie"), {}, 130},
    {QStringLiteral("CLI_CP"), QStringLiteral("Code Postal"), {}, 90},
    {QStringLiteral("CLI_VILLE"), QStringLiteral("Commune"), {}, 130},
    {QStringLiteral("CODE_PROSPECT"), QStringLiteral("Prospect"), {}, 110},
    {QStringLiteral("RAPPEL"), QStringLiteral("Rappel"), Qt::AlignCenter, 110},
    {QStringLiteral("NB_DOC"), QStringLiteral("Docs."), Qt::AlignCenter, 50},
    {QStringLiteral("ACTIF"), QStringLiteral("Actif"), Qt::AlignCenter, 50},
    {QStringLiteral("INSCRIT"), QStringLiteral("INSCRIT"), {}, 0},
    {QStringLiteral("INSCRIT"), QStringLiteral("INSCRIT"), {}, 0}};
constexpr int kColonneActif = 8;
constexpr int kColonnesTriables = 9;

// The list's text in green for a client registered for the immediate advance ("OK"), in red when
// refused ("KO"); the active flag as a tick box.
class ModeleClients : public TModeleInscrit {
public:
    using TModeleInscrit::TModeleInscrit;
    QVariant data(const QModelIndex& index, int role) const override {
        TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
        if (!ds || !index.isValid())
            return DatasetTableModel::data(index, role);
        if (index.column() == kColonneActif && (role == Qt::DisplayRole || role == Qt::CheckStateRole)) {
            if (role == Qt::DisplayRole)
                return QVariant();
            const TField* f = FieldAt(kColonneActif);
            const bool actif = f && ds->DisplayValue(index.row(), *f).toString() == QLatin1String("T");
            return actif ? Qt::Checked : Qt::Unchecked;
        }
        return TModeleInscrit::data(index, role);
    }
};

} // namespace

TFrmClients::TFrmClients(QWidget* parent) : TForm(parent), md_(new TMdClient(this)) {
    setObjectName(QStringLiteral("FrmClients"));
    setWindowTitle(QStringLiteral("Clients"));
    resize(1240, 700);
    setMinimumSize(1024, 600);
    EchapFerme(Fermeture::Reject);
    md_->RafraichirListe = [this] { ActualiserBoutonsClients(); };

    // --- status and search entries
    RgStatut = new TRadioGroup(QStringLiteral("RgStatut"), QString(),
                               {QStringLiteral("Tous les clients"), QStringLiteral("Clients actifs"),
                                QStringLiteral("Clients inactfs")},
                               this, 3);
    RgStatut->SetItemIndex(1);
    RgStatut->setToolTip(
        QStringLiteral("Afficher tous les clients, les clients actifs ou les clients inactifs"));
    RelierGarde(RgStatut, &TRadioGroup::Click, this, &TFrmClients::FiltrerClients);

    delaiRecherche_ = new QTimer(this);
    delaiRecherche_->setSingleShot(true);
    delaiRecherche_->setInterval(200);
    RelierGarde(delaiRecherche_, &QTimer::timeout, this, &TFrmClients::FiltrerClients);

    const auto recherche = [this](const char* nom, int longueur, const QString& bulle, TAdvEditType type) {
        auto* e = new TAdvEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longueur);
        e->setEditType(type);
        e->setToolTip(bulle);
        e->setPlaceholderText(QStringLiteral("Rechercher"));
        connect(e, &QLineEdit::textChanged, delaiRecherche_, qOverload<>(&QTimer::start));
        return e;
    };
    EdRechClient =
        recherche("EdRechClient", 7, QStringLiteral("Saisir le code ou une partie du code client recherché"),
                  TAdvEditType::etUppercase);
    EdRechRaisoc =
        recherche("EdRechRaisoc", 60,
                  QStringLiteral("Saisir la raison sociale ou une partie de celle-ci du client recherché"),
                  TAdvEditType::etString);
    EdRechCatJur =
        recherche("EdRechCatJur", 60, QStringLiteral("Saisir la catégorie ou une partie de celle recherchée"),
                  TAdvEditType::etString);
    EdRechCP =
        recherche("EdRechCP", 10, QStringLiteral("Saisir le code postal ou une partie de celui recherché"),
                  TAdvEditType::etString);
    EdRechVille =
        recherche("EdRechVille", 60, QStringLiteral("Saisir la commune ou une partie de celle recherchée"),
                  TAdvEditType::etString);
    EdRechProspect =
        recherche("EdRechProspect", 60, QStringLiteral("Saisir le prospect ou une partie de celui recherché"),
                  TAdvEditType::etString);
    EdDateDebut = new TPlannerDatePicker(this);
    EdDateDebut->setObjectName(QStringLiteral("EdDateDebut"));
    EdDateDebut->setToolTip(QStringLiteral("Afficher les clients dont le rappel est à partir de cette date"));
    EdDateDebut->OnKeyPress = [this](QChar& key) { DateKey2(key, EdDateDebut); };
    EdDateDebut->OnExit = [this] { ControleDate(EdDateDebut->text(), EdDateDebut); };
    connect(EdDateDebut, &QLineEdit::textChanged, delaiRecherche_, qOverload<>(&QTimer::start));

    // --- the grid
    DbgClient = new QTableView(this);
    DbgClient->setObjectName(QStringLiteral("DbgClient"));
    DbgClient->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgClient->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgClient->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgClient->verticalHeader()->hide();
    DbgClient->verticalHeader()->setDefaultSectionSize(22);
    DbgClient->setToolTip(
        QStringLiteral("Liste des clients - Cliquer sur le titre d'une colonne pour trier la liste"));
    auto* modele = new ModeleClients(md_->DsClient, this);
    modele->SetColumns(kColonnesGrille);
    modele->AttachView(DbgClient);
    DbgClient->setColumnHidden(9, true);
    DbgClient->setColumnHidden(10, true);
    DbgClient->horizontalHeader()->setSectionsClickable(true);
    DbgClient->horizontalHeader()->setSortIndicatorShown(true);
    DbgClient->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    DbgClient->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    RelierGarde(DbgClient->horizontalHeader(), &QHeaderView::sectionClicked, this,
                &TFrmClients::DbgClientTitleClick);
    connect(DbgClient, &QTableView::clicked, this, [this] { ActualiserNavigation(); });

    // --- buttons
    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer"))
                   .bulle(QStringLiteral("Créer un nouveau client (Ctrl+Inser)"))
                   .taille(200, 32)
                   .gris();
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier"))
                      .bulle(QStringLiteral("Modifier le client sélectionné (Ctrl+M)"))
                      .taille(200, 32)
                      .gris();
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer"))
                       .bulle(QStringLiteral("Supprimer le client sélectionné (Ctrl+Suppr)"))
                       .taille(200, 32)
                       .gris();
    BtnModifCodeCli = Bouton(this, "BtnModifCodeCli", QStringLiteral("Modifier code client"))
                          .bulle(QStringLiteral("Modifier le code du client sélectionné"))
                          .taille(200, 32)
                          .gris();
    BtnActif = Bouton(this, "BtnActif", QStringLiteral("Actif / Inactif"))
                   .bulle(QStringLiteral("Rendre le client sélectionné actif ou inactif"))
                   .taille(200, 32)
                   .gris();
    BtnSuiviNote = Bouton(this, "BtnSuiviNote", QStringLiteral("Suivi / Note"))
                       .bulle(QStringLiteral("Saisir un suivi ou une note pour le client sélectionné"))
                       .taille(200, 32)
                       .gris();
    BtnHistorique = Bouton(this, "BtnHistorique", QStringLiteral("Historique"))
                        .bulle(QStringLiteral("Historique des documents du client sélectionné"))
                        .taille(200, 32)
                        .gris();
    BtnStatistiques = Bouton(this, "BtnStatistiques", QStringLiteral("Statistiques"))
                          .bulle(QStringLiteral("Articles achetés par le client sélectionné"))
                          .taille(200, 32)
                          .gris();
    BtnInfosComp = Bouton(this, "BtnInfosComp", QStringLiteral("Infos. comp."))
                       .bulle(QStringLiteral("Informations complémentaires du client sélectionné"))
                       .taille(200, 32)
                       .gris();
    BtnImport = Bouton(this, "BtnImport", QStringLiteral("Import"))
                    .bulle(QStringLiteral("Importer des clients depuis un classeur"))
                    .taille(200, 32)
                    .gris();
    BtnExport = Bouton(this, "BtnExport", QStringLiteral("Export"))
                    .bulle(QStringLiteral("Exporter le fichier client"))
                    .taille(200, 32)
                    .gris();
    BtnNumeriser = Bouton(this, "BtnNumeriser", QStringLiteral("Numériser doc"))
                       .bulle(QStringLiteral("Numériser ou rattacher un document"))
                       .taille(200, 32)
                       .gris();
    BtnEnvoiMail = Bouton(this, "BtnEnvoiMail", QStringLiteral("Envoi mail"))
                       .bulle(QStringLiteral("Envoyer un mail à tous les contacts des clients de la liste"))
                       .taille(200, 32)
                       .gris();
    BtnCalcDistance = Bouton(this, "BtnCalcDistance", QStringLiteral("Calc. distance"))
                          .bulle(QStringLiteral("Calculer la distance entre l'entreprise et le client"))
                          .taille(200, 32)
                          .gris();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(200, 32)
                    .gris();
    BoutonsNavigation::Options nav;
    nav.bulles = {QStringLiteral("Premier client"), QStringLiteral("Client précédent"),
                  QStringLiteral("Client suivant"), QStringLiteral("Dernier client")};
    nav.taille = {40, 32};
    nav.forme = [](QPushButton* b) {
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    };
    const BoutonsNavigation n = BoutonsNavigation::Creer(
        this, md_->TblClient, [this] { ActualiserNavigation(); }, nav);
    BtnFirst = n.first;
    BtnPrec = n.prec;
    BtnSuiv = n.suiv;
    BtnLast = n.last;

    auto* menuExport = new QMenu(BtnExport);
    menuExport->setObjectName(QStringLiteral("PmExport"));
    MnuExportClient = menuExport->addAction(QStringLiteral("Export Client"));
    MnuExportClient->setObjectName(QStringLiteral("MnuExportClient"));
    MnuExportContact = menuExport->addAction(QStringLiteral("Export Contact Clients"));
    MnuExportContact->setObjectName(QStringLiteral("MnuExportContact"));
    BtnExport->setMenu(menuExport);
    auto* menuNumeriser = new QMenu(BtnNumeriser);
    menuNumeriser->setObjectName(QStringLiteral("PmNumeriser"));
    MnuNumeriser = menuNumeriser->addAction(QStringLiteral("Numériser document"));
    MnuNumeriser->setObjectName(QStringLiteral("MnuNumeriser"));
    MnuRattacher = menuNumeriser->addAction(QStringLiteral("Rattacher document"));
    MnuRattacher->setObjectName(QStringLiteral("MnuRattacher"));
    MnuVisualiser = menuNumeriser->addAction(QStringLiteral("Visualiser document"));
    MnuVisualiser->setObjectName(QStringLiteral("MnuVisualiser"));
    BtnNumeriser->setMenu(menuNumeriser);
    // Each of the documents' windows for the current client; the list then back on that client.
    for (QAction* a : {MnuNumeriser, MnuRattacher, MnuVisualiser})
        connect(a, &QAction::triggered, this, Garde([this, a] {
                    const RattachementDocument r = RattachementClient(
                        TexteChamp(*md_->TblClient, "CLI_CODE"), TexteChamp(*md_->TblClient, "CLI_RAISOC"));
                    if (a == MnuNumeriser)
                        ServicesDocuments().Numeriser(r, this);
                    else if (a == MnuRattacher)
                        ServicesDocuments().Rattacher(r, this);
                    else if (!ServicesDocuments().ADesDocuments(r))
                        MessageDlgErreur(QStringLiteral("Aucun document rattaché à ce client"));
                    else
                        ServicesDocuments().Visualiser(r, this);
                    Refreshe(*md_->TblClient, {QStringLiteral("CLI_CODE")});
                    md_->TblClient->Locate(QStringLiteral("CLI_CODE"), r.cliCode);
                    ActualiserBoutonsClients();
                }));

    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->TblClient); });
    ActCreer = actions_->Creer([this] { ActCreerExecute(); }, BtnCreer);
    ActModifier = actions_->Modifier([this] { ActModifierExecute(); }, BtnModifier);
    ActSupprimer = actions_->Supprimer([this] { ActSupprimerExecute(); }, BtnSupprimer);
    // A double click anywhere in the grid, an empty one included.
    actions_->DoubleClic(DbgClient);
    actions_->DoubleClicPersonnel = [this] { DbgClientDblClick(); };
    for (auto [b, gestionnaire] : {std::pair{BtnModifCodeCli, &TFrmClients::BtnModifCodeCliClick},
                                   {BtnActif, &TFrmClients::BtnActifClick},
                                   {BtnHistorique, &TFrmClients::BtnHistoriqueClick},
                                   {BtnStatistiques, &TFrmClients::BtnStatistiquesClick},
                                   {BtnInfosComp, &TFrmClients::BtnInfosCompClick},
                                   {BtnEnvoiMail, &TFrmClients::BtnEnvoiMailClick},
                                   {BtnSuiviNote, &TFrmClients::BtnSuiviNoteClick},
                                   {BtnImport, &TFrmClients::BtnImportClick},
                                   {BtnCalcDistance, &TFrmClients::BtnCalcDistanceClick}})
        RelierGarde(b, &QPushButton::clicked, this, gestionnaire);
    RelierGarde(MnuExportClient, &QAction::triggered, this, &TFrmClients::MnuExportClientClick);
    RelierGarde(MnuExportContact, &QAction::triggered, this, [this] { OuvrirExportContacts(this); });
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    // --- layout: the status and the search entries over the grid, the actions on the right
    // Each search entry stands over the column it searches, as wide as it (placerRecherches).
    PnlRecherche = new QWidget(this);
    PnlRecherche->setObjectName(QStringLiteral("PnlRecherche"));
    PnlRecherche->setFixedHeight(46);
    const std::pair<QString, QWidget*> champs[] = {
        {QStringLiteral("Code client"), EdRechClient}, {QStringLiteral("Raison sociale"), EdRechRaisoc},
        {QStringLiteral("Catégorie"), EdRechCatJur},   {QStringLiteral("Code postal"), EdRechCP},
        {QStringLiteral("Commune"), EdRechVille},      {QStringLiteral("Prospect"), EdRechProspect},
        {QStringLiteral("Rappel dès le"), EdDateDebut}};
    for (const auto& [titre, champ] : champs) {
        auto* l = new QLabel(titre, PnlRecherche);
        l->setBuddy(champ);
        champ->setParent(PnlRecherche);
        titresRecherche_ << l;
        champsRecherche_ << champ;
    }
    connect(DbgClient->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { placerRecherches(); });
    connect(DbgClient->horizontalHeader(), &QHeaderView::geometriesChanged, this,
            [this] { placerRecherches(); });

    auto* navigation = new QHBoxLayout;
    for (QPushButton* b : {BtnFirst, BtnPrec, BtnSuiv, BtnLast})
        navigation->addWidget(b);
    navigation->addStretch();

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(RgStatut);
    gauche->addWidget(PnlRecherche);
    gauche->addWidget(DbgClient, 1);
    gauche->addLayout(navigation);

    auto* droite = new QVBoxLayout;
    droite->setSpacing(4);
    for (QPushButton* b :
         {BtnCreer, BtnModifier, BtnSupprimer, BtnModifCodeCli, BtnActif, BtnSuiviNote, BtnHistorique,
          BtnStatistiques, BtnInfosComp, BtnImport, BtnExport, BtnNumeriser, BtnEnvoiMail, BtnCalcDistance})
        droite->addWidget(b);
    droite->addStretch();
    droite->addWidget(BtnFermer);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(gauche, 1);
    layout->addLayout(droite);

    QWidget* ordre[] = {RgStatut,      EdRechClient,    EdRechRaisoc,    EdRechCatJur, EdRechCP,
                        EdRechVille,   EdRechProspect,  EdDateDebut,     DbgClient,    BtnCreer,
                        BtnModifier,   BtnSupprimer,    BtnModifCodeCli, BtnActif,     BtnSuiviNote,
                        BtnHistorique, BtnStatistiques, BtnInfosComp,    BtnImport,    BtnExport,
                        BtnNumeriser,  BtnEnvoiMail,    BtnCalcDistance, BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    FrmClients = this;
}

TFrmClients::~TFrmClients() {
    // The module dies with the window: nothing may reach the window from it meanwhile.
    md_->RafraichirListe = nullptr;
    // The grid's titles move while the children go: the entries over them are gone by then.
    disconnect(DbgClient->horizontalHeader(), nullptr, this, nullptr);
    champsRecherche_.clear();
    titresRecherche_.clear();
}

void TFrmClients::placerRecherches() {
    const QHeaderView* titres = DbgClient->horizontalHeader();
    const int decalage = DbgClient->mapTo(this, QPoint(0, 0)).x() -
                         PnlRecherche->mapTo(this, QPoint(0, 0)).x() + DbgClient->frameWidth();
    for (int c = 0; c < champsRecherche_.size(); ++c) {
        const int x = decalage + titres->sectionViewportPosition(c);
        const int largeur = titres->sectionSize(c) - 2;
        titresRecherche_[c]->setGeometry(x, 0, largeur, 20);
        champsRecherche_[c]->setGeometry(x, 20, largeur, 24);
    }
}

void TFrmClients::resizeEvent(QResizeEvent* e) {
    TForm::resizeEvent(e);
    placerRecherches();
}

void TFrmClients::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    DataAware::Guarded([this] { FiltrerClients(); });
    placerRecherches();
    DbgClient->setFocus();
}

TFiltreClients TFrmClients::filtre() const {
    TFiltreClients f;
    const int statut = RgStatut->ItemIndex();
    f.statut = statut == 0   ? TStatutClients::Tous
               : statut == 2 ? TStatutClients::Inactifs
                             : TStatutClients::Actifs;
    f.code = EdRechClient->text();
    f.raisoc = EdRechRaisoc->text();
    f.categorie = EdRechCatJur->text();
    f.codePostal = EdRechCP->text();
    f.ville = EdRechVille->text();
    f.prospect = EdRechProspect->text();
    f.rappel = EdDateDebut->Date();
    return f;
}

void TFrmClients::FiltrerClients() {
    delaiRecherche_->stop();
    md_->FiltreClients(filtre(), tri_);
    md_->TblClient->First();
    ActualiserBoutonsClients();
}

void TFrmClients::DbgClientTitleClick(int colonne) {
    if (colonne < 0 || colonne >= kColonnesTriables)
        return;
    const auto choisie = TColonneTri(colonne);
    tri_.descendant = tri_.colonne == choisie && !tri_.descendant;
    tri_.colonne = choisie;
    DbgClient->horizontalHeader()->setSortIndicator(colonne, tri_.descendant ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder);
    FiltrerClients();
}

void TFrmClients::ActualiserNavigation() {
    EtatNavigation(md_->TblClient, BtnFirst, BtnPrec, BtnSuiv, BtnLast);
}

void TFrmClients::ActualiserBoutonsClients() {
    const TDataSet& ds = *md_->TblClient;
    const bool liste = ds.Active() && !ds.IsEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{BtnSupprimer, BtnEnvoiMail, BtnExport, BtnModifCodeCli,
                                                      BtnInfosComp, BtnActif, BtnCalcDistance, BtnSuiviNote})
        w->setEnabled(liste);
    ActSupprimer->setEnabled(liste);
    // The card, the history and the articles are other windows: their buttons wait for them.
    const bool carte = OuvreurDisponible(kCarte);
    BtnCreer->setEnabled(carte);
    ActCreer->setEnabled(carte);
    BtnModifier->setEnabled(liste && carte);
    ActModifier->setEnabled(liste && carte);
    BtnHistorique->setEnabled(liste && OuvreurDisponible(kHistorique));
    BtnStatistiques->setEnabled(liste && OuvreurDisponible(kArticles));
    BtnNumeriser->setEnabled(liste && ServicesDocuments().Disponible());
    ActualiserNavigation();
}

void TFrmClients::ouvrirCarte() {
    OuvrirFenetre(kCarte, *md_, this);
    ActualiserBoutonsClients();
}

void TFrmClients::ActCreerExecute() {
    if (!ActCreer->isEnabled())
        return;
    md_->TblClient->Insert();
    ouvrirCarte();
}

void TFrmClients::ActModifierExecute() {
    if (!ActModifier->isEnabled())
        return;
    md_->TblClient->Edit();
    ouvrirCarte();
}

void TFrmClients::DbgClientDblClick() {
    if (md_->TblClient->IsEmpty())
        ActCreer->trigger();
    else
        ActModifier->trigger();
}

void TFrmClients::ActSupprimerExecute() {
    if (!ActSupprimer->isEnabled())
        return;
    md_->SupprimerClient();
    ActualiserBoutonsClients();
}

void TFrmClients::BtnModifCodeCliClick() {
    const QString ancien = md_->TblClient->FieldByName(QStringLiteral("CLI_CODE")).AsString();
    const std::optional<QString> nouveau = ModifierCodeClient(*md_, ancien, ParamGene->PrefCliNb());
    if (!nouveau)
        return;
    Refreshe(*md_->TblClient, {QStringLiteral("CLI_CODE")});
    md_->TblClient->Locate(QStringLiteral("CLI_CODE"), *nouveau);
    ActualiserBoutonsClients();
}

void TFrmClients::BtnActifClick() {
    TSQuery& q = *md_->TblClient;
    const bool actif = q.FieldByName(QStringLiteral("ACTIF")).AsString() == QLatin1String("T");
    const QString code = q.FieldByName(QStringLiteral("CLI_CODE")).AsString();
    TSDataBase& db = MdBaseFactDev->DbFactDev();
    db.StartTransaction();
    try {
        Bdd::CLIENT_ACT({.ACTIF_CLI = actif ? QStringLiteral("F") : QStringLiteral("T"), .CLI_CODE = code});
        db.Commit();
    } catch (...) {
        if (db.InTransaction())
            db.Rollback();
        throw;
    }
    FiltrerClients(); // the client may leave the list
}

void TFrmClients::BtnHistoriqueClick() {
    OuvrirFenetre(kHistorique, *md_, this);
}

void TFrmClients::BtnStatistiquesClick() {
    OuvrirFenetre(kArticles, *md_, this);
}

void TFrmClients::BtnInfosCompClick() {
    CreerFicheSelect(FrmInfosCli, [this] { return new TFrmInfosCli(md_, this); });
}

void TFrmClients::BtnSuiviNoteClick() {
    const std::optional<int> choix = ChoixSuiviNote();
    if (!choix)
        return;
    if (*choix == 0) {
        md_->OuvrirSuivis();
        TFrmSuiviClient(*md_, this).exec();
        return;
    }
    md_->OuvrirNote();
    TDataSet& note = *md_->TblSuiviNote;
    const bool nouvelle = note.IsEmpty();
    if (nouvelle)
        note.Insert(); // with a new note's values
    else
        note.Edit();
    TFrmAjoutModNote(*md_, nouvelle, this).exec();
}

void TFrmClients::BtnImportClick() {
    const QString fichier = ChoisirClasseurImport(this);
    if (fichier.isEmpty())
        return;
    QPointer<TFrmImpData_2> fenetre;
    CreerFicheSelect(fenetre, [&] { return new TFrmImpData_2(fichier, this); });
    FiltrerClients();
}

void TFrmClients::BtnCalcDistanceClick() {
    MessageDlgInfo(QStringLiteral("Cette fonctionnalité a été temporairement désactivé"));
}

QStringList TFrmClients::codesDeLaListe() {
    TSQuery& q = *md_->TblClient;
    QStringList codes;
    const int place = q.RecNo();
    q.DisableControls();
    struct Reprise {
        TSQuery& q;
        int place;
        ~Reprise() {
            if (place > 0)
                q.SetRecNo(place);
            q.EnableControls();
        }
    } reprise{q, place};
    q.FetchAll();
    const TField& code = q.FieldByName(QStringLiteral("CLI_CODE"));
    codes.reserve(q.DisplayRowCount());
    for (int row = 0; row < q.DisplayRowCount(); ++row)
        codes << q.DisplayValue(row, code).toString();
    return codes;
}

void TFrmClients::MnuExportClientClick() {
    const QChar separateur = ChoixSeparateurExport() == 1 ? QLatin1Char(',') : QLatin1Char(';');
    const QString nom = ChoixFichierExport
                            ? ChoixFichierExport()
                            : QFileDialog::getSaveFileName(this, QStringLiteral("Exporter le fichier client"),
                                                           QString(), QStringLiteral("Fichier CSV (*.csv)"),
                                                           nullptr, QFileDialog::DontConfirmOverwrite);
    if (nom.isEmpty()) {
        MessageDlgInfo(QStringLiteral("Export annulé"));
        return;
    }
    std::exception_ptr erreur;
    {
        HourglassGuard sablier;
        try {
            ExporterFichierClient(codesDeLaListe(), nom + QStringLiteral(".csv"), separateur);
        } catch (...) {
            erreur = std::current_exception();
        }
    }
    MessageDlgInfo(QStringLiteral("Export fichier client terminé"));
    if (erreur)
        std::rethrow_exception(erreur);
}

void TFrmClients::BtnEnvoiMailClick() {
    QStringList adresses;
    {
        HourglassGuard sablier;
        adresses = AdressesContacts(codesDeLaListe());
    }
    if (adresses.isEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucun destinataire trouvé"));
        return;
    }
    const QString expediteur = ParamEnt->EntMail();
    if (expediteur.trimmed().isEmpty()) {
        MessageDlgErreur(QStringLiteral("Vous devez paramétrer votre adresse courriel dans le paramétrage de "
                                        "l'application afin de pouvoir envoyer des mailings"));
        return;
    }
    // Every address in blind copy: no client sees the others'. A refusal of the mail program is
    // not reported.
    MailSortant mailing;
    mailing.copiesCachees = adresses.join(QLatin1Char(';'));
    mailing.sujet = QStringLiteral("Mailing client");
    ServicesMessagerie().EnvoyerMail(mailing);
}
