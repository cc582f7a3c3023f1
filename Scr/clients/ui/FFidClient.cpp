/*
 * Shows the clients of a loyalty programme, the rows behind each client, and a box that forces the
 * points of one row. The list window owns a TMdFidClient and lends it to the detail window, which
 * lends it to the forcing box, so all three work on the same datasets and current row. The flags
 * factures_ and points_ choose between the points and the invoices variant of columns, queries and
 * exports. OuvrirDetail has to succeed before a detail window is built. Once that window closes,
 * the list is searched again and put back on the same client.
 */
#include "clients/ui/FFidClient.h"

#include "clients/core/MFidClient.h"
#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FAttenteExportProduit.h"
#include "common/ui/FListeReference.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/Dataset.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/objects/TParamGeneraux.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// ParamGene may be null, and hint bubbles then count as switched off. The windows below pass this
// answer to AfficherHint.
bool fdBulles() {
    return ParamGene && ParamGene->AppBulleAide();
}

// The export's progress window with the title of the loyalty exports.
class fdAttente : public TFrmAttenteExportProduit {
public:
    // The line label is fixed here, so the list and detail exports differ by nothing but the title
    // they give.
    fdAttente(const QString& titre, QWidget* parent)
        : TFrmAttenteExportProduit(titre, QStringLiteral("Nombre de lignes du fichier traitées"), parent) {}
};

// Shared by the list export and the detail export, which both hand it to ExporterAvecAttente.
const QString kResultatFid = QStringLiteral("Résultat de l'exportation du programme fidélité client");

// The rows of a detail: expired in pink, used for a reward in green, both italic and struck
// through; the others as they are.
class fdModeleDetail : public DatasetTableModel {
public:
    using DatasetTableModel::DatasetTableModel;
    // Steps in for the text colour and the font; every other role, and rows that are neither
    // expired nor used, fall through to the base model. The checks on the index, the source and
    // its dataset come first because a view may ask for data while one of them is absent.
    QVariant data(const QModelIndex& index, int role) const override {
        if ((role == Qt::ForegroundRole || role == Qt::FontRole) && index.isValid() && DataSource() &&
            DataSource()->DataSet()) {
            TDataSet* ds = DataSource()->DataSet();
            const auto vrai = [&](const char* champ) {
                // A field absent from the dataset counts as not set, so the row is drawn plain.
                // The value is taken for the row being painted, which need not be the current
                // record.
                TField* f = ds->FindField(QString::fromLatin1(champ));
                return f && ds->DisplayValue(index.row(), *f).toString() == u"T";
            };
            const bool perime = vrai("PEREMPTION");
            // Expiry wins over use: a row with both PEREMPTION and REM_OBTENUE at "T" gives perime
            // true and utilise false, so it is pink and not green.
            const bool utilise = !perime && vrai("REM_OBTENUE");
            if (perime || utilise) {
                if (role == Qt::ForegroundRole)
                    return perime ? QColor(231, 18, 142) : QColor(0, 157, 79);
                // Starts from the font of the base model so that its settings are kept; when the
                // base gives none, value<QFont>() yields a default font.
                QFont f = DatasetTableModel::data(index, role).value<QFont>();
                f.setItalic(true);
                f.setStrikeOut(true);
                return f;
            }
        }
        return DatasetTableModel::data(index, role);
    }
};

// The height of 34 matches the other buttons, which share the bottom row with these in both
// windows.
BoutonsNavigation::Options fdNavigation() {
    BoutonsNavigation::Options nav;
    nav.noms = BoutonsNavigation::NomsFrancais();
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {40, 34};
    return nav;
}

// The text is set once, from a value handed over by the caller; the label is not tied to a field.
QLabel* fdValeur(QWidget* parent, const char* nom, const QString& texte) {
    QLabel* l = ControlesLies::libelle(parent, nom, texte);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return l;
}

} // namespace

// Builds either list from the same controls: factures decides the columns, the data source and the
// window width. No query is opened here; that waits for the first showEvent, so a window that is
// built but not shown costs no search.
TFrmFidListe::TFrmFidListe(bool factures, QWidget* parent)
    : TForm(parent), md_(new TMdFidClient(this)), factures_(factures) {
    // Escape ends the window with the same result as BtnFermer, which is connected to reject.
    EchapFerme(Fermeture::Reject);
    auto* recherches = new QGridLayout;
    const auto recherche = [&](TAdvEdit*& edit, const char* nom, const QString& libelle, int longueur,
                               int colonne, int largeur) {
        auto* l = new QLabel(libelle, this);
        // The label takes the name of its box with the first two letters replaced: "EdRechCode"
        // gives "LblRechCode".
        l->setObjectName(QStringLiteral("Lbl") + QString::fromLatin1(nom).mid(2));
        edit = new TAdvEdit(this);
        edit->setObjectName(QString::fromLatin1(nom));
        edit->setMaxLength(longueur);
        edit->setMinimumWidth(largeur);
        recherches->addWidget(l, 0, colonne);
        recherches->addWidget(edit, 1, colonne);
        // Each change of text searches again with both boxes, so there is no search button. The
        // connection also reacts to setText, not just to typing.
        connect(edit, &QLineEdit::textChanged, this, Garde([this] { Rechercher(); }));
    };
    recherche(EdRechCode, "EdRechCode", QStringLiteral("Code client"), 7, 0, 90);
    recherche(EdRechRaisoc, "EdRechRaisoc", QStringLiteral("Raison sociale"), 60, 1, 260);
    recherches->setColumnStretch(2, 1);

    std::vector<DatasetTableModel::Column> colonnes = {
        {QStringLiteral("CLI_CODE"), QStringLiteral("Code Client"), {}, 100},
        {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale"), {}, 320}};
    if (factures_) {
        colonnes.push_back({QStringLiteral("MONTANT"), QStringLiteral("Montant Total"), Qt::AlignRight, 120});
        colonnes.push_back(
            {QStringLiteral("NB_FACTURES"), QStringLiteral("Nbr. Factures"), Qt::AlignRight, 100});
    } else {
        colonnes.push_back({QStringLiteral("POINTS"), QStringLiteral("Points"), Qt::AlignRight, 100});
    }
    // This choice must agree with liste(): the grid shows the rows of one query while the buttons,
    // the detail and the navigation follow what liste() returns.
    GrdFidelite = CreerGrille(this, "GrdFidelite", factures_ ? md_->DsFidClientFact : md_->DsFidClient,
                              std::move(colonnes));
    connect(GrdFidelite->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { EtatBoutons(); });
    // A double click does not go through BtnDetail, so its disabled state gives no protection
    // here; BtnDetailClick checks for an empty list itself.
    connect(GrdFidelite, &QTableView::doubleClicked, this, Garde([this] { BtnDetailClick(); }));

    Navigation = BoutonsNavigation::Creer(
        this, [this] { return static_cast<TDataSet*>(liste()); }, [this] { EtatBoutons(); }, fdNavigation());
    BtnCalcul = Bouton(this, "BtnCalcul", QStringLiteral("Calcul programme"))
                    .bulle(QStringLiteral("Recalculer le programme fidélité"))
                    .taille(140, 34);
    BtnDetail = Bouton(this, "BtnDetail", QStringLiteral("Détail")).taille(100, 34);
    BtnExport = Bouton(this, "BtnExport", QStringLiteral("Export Excel")).taille(110, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(100, 34);
    RelierGarde(BtnCalcul, &QPushButton::clicked, this, &TFrmFidListe::BtnCalculClick);
    RelierGarde(BtnDetail, &QPushButton::clicked, this, &TFrmFidListe::BtnDetailClick);
    RelierGarde(BtnExport, &QPushButton::clicked, this, &TFrmFidListe::BtnExportClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    for (QPushButton* b : {BtnCalcul, BtnDetail, BtnExport, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(recherches);
    layout->addWidget(GrdFidelite, 1);
    layout->addLayout(bas);
    QWidget* ordre[] = {EdRechCode, EdRechRaisoc, GrdFidelite, BtnCalcul, BtnDetail, BtnExport, BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    resize(factures_ ? 800 : 700, 560);
    // The list has not been searched yet at this point, so this sets the buttons for the state
    // before the first search.
    EtatBoutons();
}

TFrmFidListe::~TFrmFidListe() = default;

// The one place that maps the flag to a query; a further variant would have to be added here, in
// Rechercher and in BtnExportClick together.
TSQuery* TFrmFidListe::liste() const {
    return factures_ ? md_->QrFidClientFact : md_->QrFidClient;
}

void TFrmFidListe::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // A window can receive several show events, for instance when it is restored after being
    // minimised. The flag keeps the first search from being repeated, which would lose the
    // selected row.
    if (ouvert_)
        return;
    ouvert_ = true;
    AfficherHint(*this, fdBulles());
    DataAware::Guarded([this] { Rechercher(); });
}

void TFrmFidListe::Rechercher() {
    // Both texts go into one search record, so each criterion is applied together with the other
    // whichever box changed.
    const TRechercheFid r{EdRechCode->text(), EdRechRaisoc->text()};
    if (factures_)
        md_->OuvrirFactures(r);
    else
        md_->OuvrirPoints(r);
    EtatBoutons();
}

// Detail and export need at least one row. BtnCalcul is left alone because the recalculation does
// not depend on what the list shows. The Active() test comes first so that a query not yet opened
// is not asked whether it is empty.
void TFrmFidListe::EtatBoutons() {
    const TDataSet* l = liste();
    Navigation.Etat(l);
    const bool lignes = l->Active() && !l->IsEmpty();
    BtnDetail->setEnabled(lignes);
    BtnExport->setEnabled(lignes);
}

// The list keeps the rows it shows until it is searched again or opened again.
void TFrmFidListe::BtnCalculClick() {
    // The guard lives until the end of the method, so the hourglass covers the whole recalculation
    // and is released even if that throws.
    HourglassGuard sablier;
    TMdFidClient::CalculProgramme();
}

// Opens the detail of the current client as a modal window and returns to the same client
// afterwards. The variant of the window follows factures_, and the totals it displays are the
// texts of the list row at this moment.
void TFrmFidListe::BtnDetailClick() {
    TDataSet& l = *liste();
    if (!l.Active() || l.IsEmpty())
        return;
    // Code and name are kept in local strings because the search made after the detail reopens the
    // query they come from.
    const QString code = TexteChamp(l, "CLI_CODE");
    const QString raisoc = TexteChamp(l, "CLI_RAISOC");
    // A client without detail rows gets a message and no window, so a detail window starts with
    // rows to show.
    if (!md_->OuvrirDetail(code)) {
        MessageDlgErreur(QStringLiteral("Aucune donnée détail pour ce client"));
        return;
    }
    if (factures_)
        TFrmFidDetailClientFact(*md_, code, raisoc, l.FieldByName(QStringLiteral("MONTANT")).DisplayText(),
                                l.FieldByName(QStringLiteral("NB_FACTURES")).DisplayText(), this)
            .exec();
    else
        TFrmFidClientDetail(*md_, code, raisoc, l.FieldByName(QStringLiteral("POINTS")).DisplayText(), this)
            .exec();
    // The points may have been forced in the detail, so the list is read again. That loses the
    // current row, which Locate then restores by client code; the buttons are refreshed last
    // because the row has moved.
    Rechercher();
    l.Locate(QStringLiteral("CLI_CODE"), code);
    EtatBoutons();
}

void TFrmFidListe::BtnExportClick() {
    // The wait window is handed over by unique_ptr, so ExporterAvecAttente owns it. The lambda
    // does the export itself and reports its progress through avancement; the result carries the
    // folder named in the message below.
    const TResultatExport r = ExporterAvecAttente(
        std::make_unique<fdAttente>(QStringLiteral("Traitement de l'export programme fidélité client"), this),
        [this](const Avancement& avancement) {
            return factures_ ? md_->ExporterFactures(avancement) : md_->ExporterPoints(avancement);
        },
        kResultatFid, this);
    // The two lists word the message slightly differently, with or without a colon before the
    // folder. toNativeSeparators shows the path with backslashes on Windows.
    MessageDlgInfo((factures_ ? QStringLiteral("Votre fichier Excel a été exporté dans le répertoire ")
                              : QStringLiteral("Votre fichier Excel a été exporté dans le répertoire : ")) +
                   QDir::toNativeSeparators(r.dossier));
}

// The points variant adds nothing but its name and title to the common list.
TFrmFidClient::TFrmFidClient(QWidget* parent) : TFrmFidListe(false, parent) {
    setObjectName(QStringLiteral("FrmFidClient"));
    setWindowTitle(QStringLiteral("Points fidélité client"));
}

TFrmFidClientFact::TFrmFidClientFact(QWidget* parent) : TFrmFidListe(true, parent) {
    setObjectName(QStringLiteral("FrmFidClientFact"));
    setWindowTitle(QStringLiteral("Programme fidelité client"));
    // The action belongs to the grid and is destroyed with it. It calls the same method as
    // BtnCalcul, so both ways of starting the recalculation behave alike.
    auto* calcul = new QAction(QStringLiteral("Calcul Programme Fidélité"), GrdFidelite);
    calcul->setObjectName(QStringLiteral("MnuCalculProgramme"));
    connect(calcul, &QAction::triggered, this, Garde([this] { BtnCalculClick(); }));
    GrdFidelite->addAction(calcul);
    // With this policy Qt builds the context menu from the actions added to the grid, so no menu
    // object is needed.
    GrdFidelite->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Creates the controls common to both details but neither places them nor calls EtatBoutons. Each
// derived constructor does the layout and makes that call last: from here the virtual call would
// not reach the override, and BtnForcage would not exist yet. md is borrowed and must outlive the
// window.
TFrmFidDetail::TFrmFidDetail(TMdFidClient& md, bool points, const QString& code, const QString& raisoc,
                             QWidget* parent)
    : TForm(parent), md_(&md), code_(code), raisoc_(raisoc), points_(points) {
    EchapFerme(Fermeture::Reject);
    LblCode = fdValeur(this, "LblCode", code);
    LblRaisoc = fdValeur(this, "LblRaisoc", raisoc);

    std::vector<DatasetTableModel::Column> colonnes = {
        {QStringLiteral("ID_EXERCICE"), QStringLiteral("Exercice"), Qt::AlignRight, 65},
        {QStringLiteral("DF_NUM"), QStringLiteral("Facture"), {}, 110},
        {QStringLiteral("RC_DATE"), QStringLiteral("Date Règl."), Qt::AlignCenter, 85},
        {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), Qt::AlignRight, 90}};
    // The points variant shows the points of each invoice, what remains of them and whether they
    // were forced; the invoices variant keeps just the expiry flag. The reward columns that follow
    // are common to both.
    if (points) {
        colonnes.push_back(
            {QStringLiteral("NB_POINTS"), QStringLiteral("Points facture"), Qt::AlignRight, 105});
        colonnes.push_back(
            {QStringLiteral("NB_POINTS_RESTE"), QStringLiteral("Points restants"), Qt::AlignRight, 110});
        colonnes.push_back({QStringLiteral("FORCAGE_POINTS"), QStringLiteral("Forçage"), Qt::AlignCenter, 70,
                            QStringLiteral("T")});
        colonnes.push_back({QStringLiteral("PEREMPTION"), QStringLiteral("Points périmés"), Qt::AlignCenter,
                            110, QStringLiteral("T")});
    } else {
        colonnes.push_back({QStringLiteral("PEREMPTION"), QStringLiteral("Péremption"), Qt::AlignCenter, 95,
                            QStringLiteral("T")});
    }
    colonnes.push_back({QStringLiteral("REM_OBTENUE"), QStringLiteral("Rem. obtenue"), Qt::AlignCenter, 105,
                        QStringLiteral("T")});
    colonnes.push_back({QStringLiteral("REM_DF_NUM"), QStringLiteral("Réf. remise"), {}, 110});
    // The grid is created without columns because its model is replaced just below by the one that
    // colours the rows.
    GrdDetail = CreerGrille(this, "GrdDetail", md.DsFidClientDetail, {});
    auto* modele = new fdModeleDetail(md.DsFidClientDetail, this);
    modele->SetColumns(std::move(colonnes));
    // The old model is remembered before the new one is attached and deleted after, so the view
    // does not point to a destroyed model in between.
    auto* ancien = GrdDetail->model();
    modele->AttachView(GrdDetail);
    delete ancien;
    // Must stay after the change of model: Qt gives a view a new selection model with each new
    // model, so an earlier connection would listen to the wrong one.
    connect(GrdDetail->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { EtatBoutons(); });

    Navigation = BoutonsNavigation::Creer(
        this, md.QrFidClientDetail, [this] { EtatBoutons(); }, fdNavigation());
    BtnExport = Bouton(this, "BtnExport", QStringLiteral("Export Excel")).taille(110, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(100, 34);
    RelierGarde(BtnExport, &QPushButton::clicked, this, &TFrmFidDetail::BtnExportClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmFidDetail::~TFrmFidDetail() = default;

// The signals connected in the constructor call this virtually, so the points detail also
// refreshes its forcing button whenever the row changes.
void TFrmFidDetail::EtatBoutons() {
    const TDataSet* d = md_->QrFidClientDetail;
    Navigation.Etat(d);
    BtnExport->setEnabled(d->Active() && !d->IsEmpty());
}

// QDialog sends both accept() and reject() through done(), so the check for pending changes is
// made whichever way the window ends, and before it closes.
void TFrmFidDetail::done(int r) {
    // A forcing whose write failed stays in the cache only while the detail is open.
    if (md_->QrFidClientDetail->UpdatesPending())
        md_->AnnulerForcage();
    TForm::done(r);
}

void TFrmFidDetail::BtnExportClick() {
    const TResultatExport r = ExporterAvecAttente(
        std::make_unique<fdAttente>(QStringLiteral("Traitement de l'export des données client"), this),
        [this](const Avancement& avancement) {
            // Code and name are passed along because the export works from the values the window
            // was opened with, not from the list.
            return points_ ? md_->ExporterDetailPoints(code_, raisoc_, avancement)
                           : md_->ExporterDetailFactures(code_, raisoc_, avancement);
        },
        kResultatFid, this);
    MessageDlgInfo(QStringLiteral("Votre fichier Excel a été exporté dans le répertoire ") +
                   QDir::toNativeSeparators(r.dossier));
}

TFrmFidClientDetail::TFrmFidClientDetail(TMdFidClient& md, const QString& code, const QString& raisoc,
                                         const QString& points, QWidget* parent)
    : TFrmFidDetail(md, true, code, raisoc, parent) {
    setObjectName(QStringLiteral("FrmFidClientDetail"));
    setWindowTitle(QStringLiteral("Détail du programme fidélité"));
    // Total received from the list when the detail was opened. A forcing does not change this
    // label; the list shows its own figure again once the detail is closed.
    LblPoints = fdValeur(this, "LblPoints", points);
    auto* titre = ControlesLies::libelle(this, "LblTitre", QStringLiteral("Programme fidélité client"));
    QFont f = titre->font();
    f.setBold(true);
    // Sized from the label's own font, so 9 points become 12 and the title follows the application
    // font.
    f.setPointSize(f.pointSize() + 3);
    titre->setFont(f);
    auto* texte = ControlesLies::libelle(
        this, "LblInfo",
        QStringLiteral(
            "Cliquez sur le bouton \"Forçage\" si vous souhaitez forcer le nombre de points pour une "
            "facture (remise non obtenue)"));
    texte->setWordWrap(true);
    BtnForcage = Bouton(this, "BtnForcage", QStringLiteral("Forçage points")).taille(130, 34);
    RelierGarde(BtnForcage, &QPushButton::clicked, this, &TFrmFidClientDetail::BtnForcageClick);

    auto* entete = new QGridLayout;
    entete->addWidget(new QLabel(QStringLiteral("Code client"), this), 0, 0);
    entete->addWidget(LblCode, 0, 1);
    entete->addWidget(new QLabel(QStringLiteral("Raison sociale"), this), 1, 0);
    entete->addWidget(LblRaisoc, 1, 1);
    entete->addWidget(new QLabel(QStringLiteral("Points acquis"), this), 2, 0);
    entete->addWidget(LblPoints, 2, 1);
    entete->setColumnStretch(1, 1);
    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    for (QPushButton* b : {BtnForcage, BtnExport, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entete);
    layout->addWidget(titre, 0, Qt::AlignHCenter);
    layout->addWidget(texte);
    layout->addWidget(GrdDetail, 1);
    layout->addLayout(bas);
    QWidget* ordre[] = {GrdDetail, BtnForcage, BtnExport, BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    resize(1000, 540);
    AfficherHint(*this, fdBulles());
    // Called once BtnForcage exists, since the override below uses it without a null test.
    EtatBoutons();
}

// The base handles navigation and export first; forcing depends on the current row, so the answer
// is asked of the module each time.
void TFrmFidClientDetail::EtatBoutons() {
    TFrmFidDetail::EtatBoutons();
    BtnForcage->setEnabled(md_->ForcagePossible());
}

void TFrmFidClientDetail::BtnForcageClick() {
    // Asked again at the click, because the forcing box reads the current row in its constructor
    // and needs one that may be forced.
    if (!md_->ForcagePossible())
        return;
    // The box is modal and lasts for this statement. The forcing may alter whether the row can be
    // forced again, hence the refresh after it.
    TFrmForcagePoints(*md_, this).exec();
    EtatBoutons();
}

// Invoices variant, without forcing: it passes false for points and keeps the base EtatBoutons.
// The amount and the count are texts taken from the list row.
TFrmFidDetailClientFact::TFrmFidDetailClientFact(TMdFidClient& md, const QString& code, const QString& raisoc,
                                                 const QString& montant, const QString& nombre,
                                                 QWidget* parent)
    : TFrmFidDetail(md, false, code, raisoc, parent) {
    setObjectName(QStringLiteral("FrmFidDetailClientFact"));
    setWindowTitle(QStringLiteral("Programme fidelité client"));
    LblMontant = fdValeur(this, "LblMontant", montant);
    LblNombre = fdValeur(this, "LblNombre", nombre);
    auto* entete = new QGridLayout;
    entete->addWidget(new QLabel(QStringLiteral("Code client"), this), 0, 0);
    entete->addWidget(LblCode, 0, 1);
    entete->addWidget(new QLabel(QStringLiteral("Raison sociale"), this), 1, 0);
    entete->addWidget(LblRaisoc, 1, 1);
    entete->addWidget(new QLabel(QStringLiteral("Montant Total"), this), 0, 2);
    entete->addWidget(LblMontant, 0, 3);
    entete->addWidget(new QLabel(QStringLiteral("Nombre factures"), this), 1, 2);
    entete->addWidget(LblNombre, 1, 3);
    entete->setColumnStretch(1, 1);
    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnExport);
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(entete);
    layout->addWidget(GrdDetail, 1);
    layout->addLayout(bas);
    setTabOrder(GrdDetail, BtnExport);
    setTabOrder(BtnExport, BtnFermer);
    resize(820, 500);
    AfficherHint(*this, fdBulles());
    EtatBoutons();
}

// Works on the current row of the detail, which must exist and stay current until the box closes:
// the points are read from it here and Forcer is later called without naming a row.
TFrmForcagePoints::TFrmForcagePoints(TMdFidClient& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmForcagePoints"));
    setWindowTitle(QStringLiteral("Forçage points"));
    // Escape takes the path of the cancel button, so it asks for confirmation and drops the change
    // as well.
    EchapAppelle([this] { BtnAnnulerClick(); });
    EntreeAvance();
    const TDataSet& d = *md_->QrFidClientDetail;
    // These two figures stay as read. Each calculation starts from them and not from the previous
    // result, so leaving a box several times does not add the same points twice.
    acquis_ = d.FieldByName(QStringLiteral("NB_POINTS")).AsInteger();
    restants_ = d.FieldByName(QStringLiteral("NB_POINTS_RESTE")).AsInteger();
    const auto nombre = [this](TAdvEdit*& e, const char* nom, const QString& texte) {
        e = new TAdvEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setEditType(TAdvEditType::etNumeric);
        e->setMaxLength(7);
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(90);
        e->setText(texte);
    };
    nombre(EdPointsAcquis, "EdPointsAcquis", QString::number(acquis_));
    // Shown for reference; without focus it is also skipped by the Tab key.
    EdPointsAcquis->setReadOnly(true);
    EdPointsAcquis->setFocusPolicy(Qt::NoFocus);
    // The object names come from the constants that ControleForcage uses to tell which box is
    // refused, so the two must stay in step.
    nombre(EdPoints, kEdPointsForcage.toLatin1().constData(), QStringLiteral("0"));
    nombre(EdPointsRestants, kEdPointsRestantsForcage.toLatin1().constData(), QString::number(restants_));
    // Leaving either box recalculates, so a figure typed into EdPointsRestants is replaced by the
    // computed one when that box is left.
    EdPoints->OnExit = [this] { CalculerRestants(); };
    EdPointsRestants->OnExit = [this] { CalculerRestants(); };
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler le forcage des points"))
                     .taille(110, 34);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"))
                         .bulle(QStringLiteral("Valider le nombre de points"))
                         .taille(110, 34)
                         .accent();
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmForcagePoints::BtnAnnulerClick);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmForcagePoints::BtnEnregistrerClick);

    auto* grille = new QGridLayout;
    grille->addWidget(new QLabel(QStringLiteral("Points acquis"), this), 0, 0);
    grille->addWidget(EdPointsAcquis, 0, 1);
    grille->addWidget(new QLabel(QStringLiteral("Points"), this), 1, 0);
    grille->addWidget(EdPoints, 1, 1);
    grille->addWidget(new QLabel(QStringLiteral("Points restants"), this), 2, 0);
    grille->addWidget(EdPointsRestants, 2, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnEnregistrer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grille);
    layout->addStretch();
    layout->addLayout(bas);
    setTabOrder(EdPoints, EdPointsRestants);
    setTabOrder(EdPointsRestants, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnEnregistrer);
    setFixedSize(300, 190);
    AfficherHint(*this, fdBulles());
}

// The box that has the focus is left as the window goes: its sibling may be gone already.
TFrmForcagePoints::~TFrmForcagePoints() {
    // The boxes are child widgets destroyed later, by the QWidget base, so the handlers are
    // cleared here while both pointers are still good.
    EdPoints->OnExit = nullptr;
    EdPointsRestants->OnExit = nullptr;
}

void TFrmForcagePoints::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // The starting "0" is selected so that the first digit typed replaces it.
    EdPoints->setFocus();
    EdPoints->selectAll();
}

// The result depends on the two figures read at opening and on the text of EdPoints; the former
// content of EdPointsRestants plays no part.
void TFrmForcagePoints::CalculerRestants() {
    EdPointsRestants->setText(QString::number(PointsRestantsForces(acquis_, restants_, EdPoints->text())));
}

void TFrmForcagePoints::BtnEnregistrerClick() {
    // What leaving the boxes gives, even when the save comes from the keyboard.
    CalculerRestants();
    // A refusal lists its messages and names a box. The window stays open and nothing is written.
    if (const Controle refus = TMdFidClient::ControleForcage(EdPoints->text(), EdPointsRestants->text())) {
        // All the messages are shown one after the other before the focus moves to the refused
        // box; a name other than the remaining points box leads to EdPoints.
        for (const QString& m : refus->messages)
            MessageDlgErreur(m);
        (refus->controle == kEdPointsRestantsForcage ? EdPointsRestants : EdPoints)->setFocus();
        return;
    }
    try {
        // toInt gives 0 for a text that is not a number, so the check above has to come first.
        // Both texts are trimmed because surrounding spaces may remain.
        md_->Forcer(EdPoints->text().trimmed().toInt(), EdPointsRestants->text().trimmed().toInt());
    } catch (const EDatabaseError& e) {
        // Escaped so that a character such as < in the database text is not taken for markup.
        MessageDlgErreur(e.message().toHtmlEscaped());
    }
    // Also reached after a database error: the box closes, and a change left in the cache is
    // dropped by TFrmFidDetail::done.
    accept();
}

void TFrmForcagePoints::BtnAnnulerClick() {
    // Without confirmation the box stays open with what was typed.
    if (!AnnulationConfirmee())
        return;
    // The module is cleared before the window closes, so the detail gets back a row without the
    // abandoned change.
    md_->AnnulerForcage();
    reject();
}
