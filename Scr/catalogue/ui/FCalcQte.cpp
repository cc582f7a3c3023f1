/*
 * Runs the margin calculator, a window over the CdsCalculMarge table of an article module that it
 * borrows and does not own. Showing the window empties that table and returns the inputs to the
 * quantity mode; choosing another mode empties it again and loads that mode's presets. The launch
 * checks the three inputs as text, parses them and hands them to CalculerMarges, after which the
 * move buttons are refreshed from the table. The export walks the same table into a workbook, and
 * kColonnes sets the columns for both the grid and that workbook.
 */
#include "catalogue/ui/FCalcQte.h"
#include "common/ui/Navigation.h"

#include "catalogue/core/CalculMargeQte.h"
#include "catalogue/core/MArticles.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FAttenteExportProduit.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/office/Workbook.h"
#include "platform/os/WorkFolder.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/core/TChemins.h"
#include "settings/core/TParamGeneraux.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

QPointer<TFrmCalcQte> FrmCalcQte;

namespace {

// Columns of the table: field, grid header, workbook header.
struct ColonneCalcul {
    // Field names are plain ASCII and read as Latin-1; both headers hold accents or the euro sign
    // and must be read as UTF-8.
    const char* champ;
    const char* grille;
    const char* classeur;
    // Width of the grid column only; the export does not use it.
    int largeur;
};
// The order here is the order of the columns on screen and in the workbook. A row added here
// appears in both, provided CdsCalculMarge has the field.
const ColonneCalcul kColonnes[] = {
    {"ART_QTE", "Quantité", "Quantité", 70},
    {"ART_PRIX_ACHAT", "Prix Achat", "Prix d'achat", 80},
    {"ART_PRIX_BRUT", "Prix de vente brut", "Prix de vente brut", 125},
    {"MARGE_BRUT", "Marge Brute (%)", "Marge brute (%)", 110},
    {"MNT_CHARGES_SOC", "Coti. Soc.", "Cotis. sociales / fiscales", 80},
    {"MNT_CONT_FORM", "CFP", "Cont. Form. Pro", 60},
    {"MNT_FRAIS_CHAMBRE", "T.F.C.", "Taxe Frais Chambre", 60},
    {"ART_PRIX_VENTE", "Prix Vente Net", "Prix de vente net", 110},
    {"MARGE_NETTE", "Marge nette (%)", "Marge nette (%)", 110},
    {"MARGE_NET_EUROS", "Marge nette (€)", "Marge nette (€)", 110},
};
// Three sections, for positive, negative and zero values: a zero shows as a lone dash in the grid.
const QString kFormatMontant = QStringLiteral("### ##0.00;-### ##0.00;-");

// Turns a preset bound into the text of an edit box, which the launch later reads back with
// LireNombre.
QString Nombre(double v) {
    return core::floatText(v);
}
} // namespace

// Keeps a pointer to the module, so md must outlive the window. The widgets and the grid's model
// are children of the window or of the grid, and Qt deletes them with it.
TFrmCalcQte::TFrmCalcQte(TMdArticles& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmCalcQte"));
    setWindowTitle(QStringLiteral("Calculer votre marge selon différentes quantités"));
    EchapFerme(Fermeture::Reject);
    FrmCalcQte = this;

    // The position of a caption is its mode: the handlers cast the index straight to
    // ModeCalculMarge, and AfficherEntete takes index 0 for the quantity mode. Reordering the
    // captions without the enum would run the wrong calculation.
    RgMode = new TRadioGroup(
        QStringLiteral("RgMode"), QString(),
        {QStringLiteral("Calculer la marge selon différentes quantités"),
         QStringLiteral("Calculer la marge selon une variation du prix de vente brut"),
         QStringLiteral("Calculer la marge selon une variation du prix de vente net"),
         QStringLiteral("Calculer le prix de vente net selon une variation de la marge brute ")},
        this);
    RgMode->setToolTip(QStringLiteral("Choisissez le calcul à effectuer"));
    LblPrixAchatUnite =
        ControlesLies::libelle(this, "LblPrixAchatUnite", QStringLiteral("Prix d'achat (à l'unité)"));
    LblValPrixAchat = ControlesLies::libelle(this, "LblValPrixAchat", QString());
    LblPrixBrutUnite =
        ControlesLies::libelle(this, "LblPrixBrutUnite", QStringLiteral("Prix de vente BRUT (à l'unité)"));
    LblValPrixBrut = ControlesLies::libelle(this, "LblValPrixBrut", QString());
    QFont gras = LblValPrixAchat->font();
    gras.setBold(true);
    LblValPrixAchat->setFont(gras);
    LblValPrixBrut->setFont(gras);
    LblDe = ControlesLies::libelle(this, "LblDe", QStringLiteral("Quantité de"));
    EdDe = new TAdvEdit(this);
    // The names of the three input boxes matter: on a refusal the launch looks up the box to focus
    // by the object name the check returns.
    EdDe->setObjectName(kEdDe);
    EdDe->setMaxLength(10);
    EdDe->setAlignment(Qt::AlignRight);
    EdDe->setToolTip(QStringLiteral("Première valeur du calcul"));
    LblA = ControlesLies::libelle(this, "LblA", QStringLiteral("à"));
    EdA = new TAdvEdit(this);
    EdA->setObjectName(kEdA);
    EdA->setMaxLength(10);
    EdA->setAlignment(Qt::AlignRight);
    EdA->setToolTip(QStringLiteral("Dernière valeur du calcul"));
    LblVariation = ControlesLies::libelle(this, "LblVariation", QStringLiteral("Variation"));
    EdVariation = new QDoubleSpinBox(this);
    EdVariation->setObjectName(kEdVariation);
    // One decimal, so the smallest step above zero is 0.1.
    EdVariation->setDecimals(1);
    EdVariation->setSingleStep(0.1);
    // Typed values are not clamped: the launch says what the step may be.
    EdVariation->setRange(0, 999);
    // The French locale gives a decimal comma, so a step of one half reaches the launch's check
    // and LireNombre as "0,5".
    EdVariation->setLocale(QLocale(QLocale::French));
    EdVariation->setToolTip(QStringLiteral("Pas entre deux valeurs"));

    GrdCalcul = new QTableView(this);
    GrdCalcul->setObjectName(QStringLiteral("GrdCalcul"));
    GrdCalcul->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdCalcul->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdCalcul->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdCalcul->verticalHeader()->hide();
    if (md_) {
        // The format is set on the fields of the module's table, not on the grid, so it stays
        // there after this window closes. A column whose field is not found is passed over.
        for (const ColonneCalcul& c : kColonnes)
            if (TField* f = md_->CdsCalculMarge->FindField(QString::fromLatin1(c.champ)))
                f->SetDisplayFormat(kFormatMontant);
        auto* modele = new DatasetTableModel(md_->DsCalculMarge, GrdCalcul);
        std::vector<DatasetTableModel::Column> colonnes;
        for (const ColonneCalcul& c : kColonnes)
            colonnes.push_back({QString::fromLatin1(c.champ), QString::fromUtf8(c.grille), {}, c.largeur});
        modele->SetColumns(std::move(colonnes));
        modele->AttachView(GrdCalcul);
    }
    GrdCalcul->horizontalHeader()->setStretchLastSection(true);

    BtnLancerCalcul = Bouton(this, "BtnLancerCalcul", QStringLiteral("Lancer Calcul"))
                          .bulle(QStringLiteral("Calculer le tableau"));
    BtnExporter = Bouton(this, "BtnExporter", QStringLiteral("Exporter vers Excel"))
                      .bulle(QStringLiteral("Exporter le tableau vers un classeur Excel"));
    BoutonsNavigation::Options nav;
    nav.bulles = {QStringLiteral("Première ligne"), QStringLiteral("Ligne précédente"),
                  QStringLiteral("Ligne suivante"), QStringLiteral("Dernière ligne")};
    nav.taille = {};
    // The move buttons receive EtatNavigation as a callback, and a click in the grid calls it too,
    // since both can change the current row.
    const BoutonsNavigation n = BoutonsNavigation::Creer(
        this, [this] { return md_ ? static_cast<TDataSet*>(md_->CdsCalculMarge) : nullptr; },
        [this] { EtatNavigation(); }, nav);
    BtnFirst = n.first;
    BtnPrec = n.prec;
    BtnSuiv = n.suiv;
    BtnLast = n.last;
    BtnFermer =
        Bouton(this, "BtnFermer", QStringLiteral("Fermer")).bulle(QStringLiteral("Fermer la fenêtre"));

    auto* entete = new QGridLayout;
    entete->addWidget(LblPrixAchatUnite, 0, 0);
    entete->addWidget(LblValPrixAchat, 0, 1);
    entete->addWidget(LblPrixBrutUnite, 1, 0);
    entete->addWidget(LblValPrixBrut, 1, 1);
    entete->setColumnStretch(2, 1);
    auto* bornes = new QHBoxLayout;
    bornes->addWidget(LblDe);
    bornes->addWidget(EdDe);
    bornes->addWidget(LblA);
    bornes->addWidget(EdA);
    bornes->addWidget(LblVariation);
    bornes->addWidget(EdVariation);
    bornes->addStretch();
    bornes->addWidget(BtnLancerCalcul);
    EdDe->setFixedWidth(100);
    EdA->setFixedWidth(100);
    EdVariation->setFixedWidth(70);
    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {BtnFirst, BtnPrec, BtnSuiv, BtnLast})
        bas->addWidget(b);
    bas->addStretch();
    bas->addWidget(BtnExporter);
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RgMode);
    layout->addLayout(entete);
    layout->addLayout(bornes);
    layout->addWidget(GrdCalcul, 1);
    layout->addLayout(bas);
    resize(1000, 560);

    // setTabOrder places its second widget right after its first, so the chain has to be built
    // pair by pair from the start of the list.
    const QList<QWidget*> ordre = {RgMode->Item(0), EdDe,      EdA,         EdVariation,
                                   BtnLancerCalcul, GrdCalcul, BtnExporter, BtnFermer};
    for (int i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    // The launch can rethrow and the export can throw, and an exception must not escape a slot
    // into Qt's event loop; these handlers are bound with RelierGarde, the simple ones with
    // connect.
    RelierGarde(RgMode, &TRadioGroup::Click, this, &TFrmCalcQte::RgModeClick);
    RelierGarde(BtnLancerCalcul, &QPushButton::clicked, this, &TFrmCalcQte::BtnLancerCalculClick);
    RelierGarde(BtnExporter, &QPushButton::clicked, this, &TFrmCalcQte::BtnExporterClick);
    connect(GrdCalcul, &QTableView::clicked, this, [this] { EtatNavigation(); });
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

// Clears the global pointer only if it still designates this window; a calculator created later
// has put itself there and must keep its place.
TFrmCalcQte::~TFrmCalcQte() {
    if (FrmCalcQte == this)
        FrmCalcQte = nullptr;
}

// The base class handles the event first. FormShow works on the dataset, so it runs under
// DataAware::Guarded.
void TFrmCalcQte::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    DataAware::Guarded([this] { FormShow(); });
}

// Starts afresh at each show: earlier results are dropped and the inputs go back to quantities
// from 1 to 10 in steps of 1.
void TFrmCalcQte::FormShow() {
    ColorerBoutonSurvol(BtnLancerCalcul, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    for (QPushButton* b : {BtnExporter, BtnFermer, BtnFirst, BtnPrec, BtnSuiv, BtnLast})
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    if (md_)
        md_->CdsCalculMarge->EmptyDataSet();
    RgMode->SetItemIndex(0);
    LblDe->setText(LibelleDe(ModeCalculMarge::Quantite));
    EdDe->setText(QStringLiteral("1"));
    EdA->setText(QStringLiteral("10"));
    EdVariation->setValue(1);
    // Must follow SetItemIndex, because it reads the selected mode to decide whether the gross
    // price is shown.
    AfficherEntete();
    EtatNavigation();
}

// Refreshes the unit prices above the inputs. Visibility is set before the early return, so it
// follows the mode even when there is no tariff to read; in that case the price texts stay as they
// were.
void TFrmCalcQte::AfficherEntete() {
    const bool quantite = RgMode->ItemIndex() == 0;
    LblPrixBrutUnite->setVisible(quantite);
    LblValPrixBrut->setVisible(quantite);
    // A tariff being inserted may sit in a table that still counts as empty, yet its values can
    // already be read, hence the exception for dsInsert.
    if (!md_ || !md_->TblArtTarif->Active() ||
        (md_->TblArtTarif->IsEmpty() && md_->TblArtTarif->State() != TDataSetState::dsInsert))
        return;
    // Three decimals only when the general settings exist and ask for them, otherwise two.
    const QString prix =
        ParamGene && ParamGene->Get3Dec() ? QStringLiteral("### ##0.000 €") : QStringLiteral("### ##0.00 €");
    LblValPrixAchat->setText(core::formatFloat(prix, CoutCalculMarge(*md_)));
    LblValPrixBrut->setText(
        core::formatFloat(prix, md_->TblArtTarif->FieldByName(QStringLiteral("ART_PRIX_BRUT")).AsFloat()));
}

// Switches the calculation: the old rows go first, since they were computed for another mode and
// could otherwise still be read or exported under the new one.
void TFrmCalcQte::RgModeClick(int index) {
    if (!md_)
        return;
    md_->CdsCalculMarge->EmptyDataSet();
    const PresetCalculMarge p = PresetMode(*md_, static_cast<ModeCalculMarge>(index));
    LblDe->setText(p.libelleDe);
    EdDe->setText(Nombre(p.de));
    EdA->setText(Nombre(p.a));
    // The step is only ever lowered. With a pasMax of 2, a step of 5 becomes 2 while a step of 0.5
    // is kept.
    if (EdVariation->value() > p.pasMax)
        EdVariation->setValue(p.pasMax);
    AfficherEntete();
    EtatNavigation();
}

// Checks, parses, then computes. A refusal shows its messages, moves the focus to the box at fault
// and leaves the table as it was.
void TFrmCalcQte::BtnLancerCalculClick() {
    // A radio group with nothing selected gives -1, which is taken here as the first mode.
    const auto mode = static_cast<ModeCalculMarge>(qMax(0, RgMode->ItemIndex()));
    // The check receives the raw texts, not numbers, so it can also judge an entry that is empty
    // or not a number.
    if (const Controle refus = ControleCalculMarge(mode, EdDe->text(), EdA->text(), EdVariation->text())) {
        MessageDlgErreur(refus->messages.join(QStringLiteral("<BR>")));
        if (QWidget* w = findChild<QWidget*>(refus->controle))
            w->setFocus();
        return;
    }
    // The texts have passed the check, so the results of LireNombre are not tested. The step is
    // read from the box's text too, so that the value used is the one that was checked.
    double de = 0, a = 0, pas = 0;
    TAdvEdit::LireNombre(EdDe->text(), &de);
    TAdvEdit::LireNombre(EdA->text(), &a);
    TAdvEdit::LireNombre(EdVariation->text(), &pas);
    try {
        CalculerMarges(*md_, mode, de, a, pas);
    } catch (...) {
        // The table may have changed before the failure, so the buttons are brought up to date
        // before the error goes on to the guard.
        EtatNavigation();
        throw;
    }
    EtatNavigation();
}

// The leading :: selects the free function; without it the name would resolve to this method,
// which takes no arguments.
void TFrmCalcQte::EtatNavigation() {
    ::EtatNavigation(md_ ? md_->CdsCalculMarge : nullptr, BtnFirst, BtnPrec, BtnSuiv, BtnLast);
}

// Works in three stages: copy the table into a grid of texts, choose the file, save. The waiting
// window is held by pointer so that it can be closed before the final message.
void TFrmCalcQte::BtnExporterClick() {
    TClientDataSet& table = *md_->CdsCalculMarge;
    auto attente = std::make_unique<TFrmAttenteExportCalculTarif>(this);
    attente->Progress();
    attente->SetupProgress();
    const int total = table.RecordCount();
    attente->Compteurs(0, total);

    QVector<QStringList> grille;
    grille.reserve(total + 1);
    QStringList entete;
    for (const ColonneCalcul& c : kColonnes)
        entete << QString::fromUtf8(c.classeur);
    grille << entete;
    {
        // Remembers the current row, because the loop moves the cursor of the very table the grid
        // displays; with the controls disabled, the grid does not follow each step.
        const TBookmark ici = table.GetBookmark();
        table.DisableControls();
        int faits = 0;
        try {
            for (table.First(); !table.Eof(); table.Next()) {
                // Values are written with up to 15 significant digits rather than in the display
                // format: 12.3456 stays "12.3456" and zero is "0", not a dash.
                QStringList ligne;
                for (const ColonneCalcul& c : kColonnes)
                    ligne << QString::number(table.FieldByName(QString::fromLatin1(c.champ)).AsFloat(), 'g',
                                             15);
                grille << ligne;
                ++faits;
                // Whole percentage: 1 row out of 3 gives 33. The test on total avoids a division
                // by zero.
                attente->StepProgress(total ? faits * 100 / total : 100);
                attente->Compteurs(faits, total);
            }
        } catch (...) {
            // Each DisableControls needs its EnableControls, on failure as well, or the grid would
            // stay frozen.
            table.EnableControls();
            throw;
        }
        // The row is restored before the controls are enabled again, so the grid wakes up on the
        // row the user had selected.
        if (table.BookmarkValid(ici))
            table.GotoBookmark(ici);
        table.EnableControls();
    }

    // The workbook goes into the Excel-export folder, under a name the article code cannot
    // take outside it.
    QString dossier = ParamChem ? ParamChem->WChemExportXls() : QString();
    // Without path settings, or with a blank export folder, the work folder is used.
    if (dossier.trimmed().isEmpty())
        dossier = WorkFolder::path();
    // Creates the folder with its parents and does nothing if it is already there.
    QDir().mkpath(dossier);
    const QString code = md_->TblArticles->FieldByName(QStringLiteral("ART_CODE")).AsString();
    // The name depends only on the article code, so exporting the same article again targets the
    // same file. That is why a workbook still open in a spreadsheet can make the save fail.
    const QString fichier = QDir(dossier).filePath(
        NomFichierSur(QStringLiteral("export_calcul_tarif_article_") + code) + QStringLiteral(".xlsx"));
    office::WorkbookWriter classeur;
    classeur.setGrid(grille);
    try {
        classeur.save(fichier);
    } catch (const std::exception&) {
        // The waiting window is closed first so that it does not stay up behind the message.
        attente.reset();
        MessageDlgErreur(QStringLiteral(
            "Enregistrement de votre fichier impossible, veuillez vérifier que celui-ci n'est pas ouvert"));
        return;
    }
    attente.reset();
    // Set only after a successful save: when an export fails, FichierExport still gives the
    // previous file.
    FFichierExport = fichier;
    MessageDlgInfo(QStringLiteral("Exportation Excel terminée, votre fichier se trouve dans le répertoire ") +
                   QDir::toNativeSeparators(dossier));
}
