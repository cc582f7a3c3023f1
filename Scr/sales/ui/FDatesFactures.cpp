/*
 * Lists the invoices of a period and prints or exports the rows found. The searches go through
 * Filtrer, which builds a filter from the criteria and has OuvrirPeriode open TblFactures with it.
 * The grid, the navigation buttons, the printing and the export share that one dataset and its
 * current row, so whatever moves it affects the others. MajBoutons brings the buttons in line
 * after an opening, a scroll or a click.
 */
#include "sales/ui/FDatesFactures.h"

#include "common/core/ExportClasseur.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FAttenteExportProduit.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "db/procedures/Montants.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DataSource.h"
#include "sales/core/CommandesListe.h"
#include "sales/ui/FAttenteFactures.h"
#include "sales/ui/FenetreListeDocuments.h"
#include "sales/ui/ListeFacturesPeriode.h"
#include "sales/ui/ModeleDocuments.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

using namespace FenetreListeDocuments;
using namespace ListeDocuments;
using namespace ListeFacturesPeriode;

namespace {

// The accented literals are decoded as UTF-8, so the source must stay in that encoding.
QString lp(const char* texte) {
    return QString::fromUtf8(texte);
}

} // namespace

TFrmDatesFactures::TFrmDatesFactures(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmDatesFactures"));
    setWindowTitle(lp("Sélection des factures entre 2 dates"));
    resize(1180, 640);
    EchapAppelle([this] { BtnFermerClick(); });
    // Enter moves to the next field except on a button or in the grid, where the key keeps its own
    // effect.
    EntreeAvance([](QWidget* f) { return !qobject_cast<QPushButton*>(f) && !qobject_cast<QTableView*>(f); });

    TblFactures = new TSQuery(this);
    TblFactures->setObjectName(QStringLiteral("TblFactures"));
    source_ = new TSDataSource(this);
    source_->SetDataSet(TblFactures);
    // Keeps the buttons in step with the current row however it is moved. The hook holds this
    // window and is removed in the destructor.
    TblFactures->AfterScroll = [this](TDataSet&) { MajBoutons(); };

    auto* titre = TitreListe(this, lp("Sélection des factures entre 2 dates"));

    Criteres c = CreerCriteres(this, [this] { Filtrer(); }, 8, false);
    QWidget* criteres = c.panneau;
    cases_ = AttacherCriteres(*this, c);
    // No handler is connected here: Filtrer reads the box, so a tick counts from the next search.
    CbxFacturesRegleesPeriode = new QCheckBox(lp("Factures réglées sur la période"), criteres);
    CbxFacturesRegleesPeriode->setObjectName(QStringLiteral("CbxFacturesRegleesPeriode"));
    c.grille->addWidget(CbxFacturesRegleesPeriode, 0, 4);

    DbgFD = GrilleFactures(this, source_, lp("N° Facture"));
    connect(DbgFD, &QTableView::clicked, this, [this] { MajBoutons(); });
    connect(DbgFD, &QTableView::doubleClicked, this, [this] { MajBoutons(); });

    BtnExport = Bouton(this, "BtnExport", lp("Export Excel"))
                    .bulle(lp("Exporter la liste des factures sous Excel"))
                    .taille(120, 34)
                    .gris();
    LblExport = new QLabel(lp("Exporter la liste"), this);
    LblExport->setObjectName(QStringLiteral("LblExport"));
    BtnImprimer = Bouton(this, "BtnImprimer", lp("Imprimer"))
                      .bulle(lp("Imprimer la liste des factures"))
                      .taille(120, 34)
                      .gris();
    LblImprimer = new QLabel(lp("Imprimer la liste"), this);
    LblImprimer->setObjectName(QStringLiteral("LblImprimer"));
    BtnFermer = Bouton(this, "BtnFermer", lp("Fermer")).bulle(lp("Fermer la fenêtre")).taille(120, 34).gris();
    RelierGarde(BtnRechercher, &QPushButton::clicked, this, &TFrmDatesFactures::BtnRechercherClick);
    RelierGarde(BtnExport, &QPushButton::clicked, this, &TFrmDatesFactures::BtnExportClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmDatesFactures::BtnImprimerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmDatesFactures::BtnFermerClick);

    BoutonsNavigation::Options options;
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    Navigation = BoutonsNavigation::Creer(
        this, TblFactures, [this] { MajBoutons(); }, options);

    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(LblExport);
    bas->addWidget(BtnExport);
    bas->addSpacing(12);
    bas->addWidget(LblImprimer);
    bas->addWidget(BtnImprimer);
    bas->addSpacing(12);
    bas->addWidget(BtnFermer);
    DisposerListe(this, titre, criteres, DbgFD, bas);
    setTabOrder(EdDateDebut, EdDateFin);
    setTabOrder(EdDateFin, CbxFacturesRegleesPeriode);
    setTabOrder(CbxFacturesRegleesPeriode, EdEntite);
    setTabOrder(EdEntite, BtnRechercher);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    // As long as the list is not open, export and print start disabled.
    MajBoutons();
}

TFrmDatesFactures::~TFrmDatesFactures() {
    // TblFactures is a child of the window, and Qt deletes children after the window's own members
    // are gone. A scroll raised that late would otherwise call MajBoutons on a half-destroyed
    // window.
    TblFactures->AfterScroll = nullptr;
}

void TFrmDatesFactures::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // The period is set up on the first show only; showing the window again keeps the dates and
    // the list the user had.
    if (montree_ || e->spontaneous())
        return;
    montree_ = true;
    MontrerPeriode(EdDateDebut, EdDateFin, [this] { Filtrer(); });
}

QDate TFrmDatesFactures::dateDe(TPlannerDatePicker* p) const {
    // A text that is not read as a date gives a null QDate, which callers can tell with isValid().
    const std::optional<QDate> d = LireDateSaisie(p->text());
    return d ? *d : QDate();
}

void TFrmDatesFactures::Filtrer() {
    const Filtre f = FiltrePeriode(cases_->Etat(), CbxFacturesRegleesPeriode->isChecked(),
                                   ListeEntites{LblEntite, EdEntite}.Choisie());
    OuvrirPeriode(*TblFactures, kSqlDatesFactures, f, EdDateDebut, EdDateFin);
    MajBoutons();
}

void TFrmDatesFactures::MajBoutons() {
    Navigation.Etat(TblFactures);
    // Active() is tested first, so a closed list counts as one without rows.
    const bool rangs = TblFactures->Active() && !TblFactures->IsEmpty();
    BtnExport->setEnabled(rangs);
    LblExport->setEnabled(rangs);
    // The report prints once it is registered.
    const bool impression = rangs && ImpressionDatesFacturesDisponible();
    BtnImprimer->setEnabled(impression);
    LblImprimer->setEnabled(impression);
}

void TFrmDatesFactures::BtnRechercherClick() {
    // The typed dates are read before Filtrer, which passes the same two fields to OuvrirPeriode;
    // the other way round, the search could run on the former period.
    LirePeriodeSaisie(EdDateDebut, EdDateFin);
    Filtrer();
}

void TFrmDatesFactures::BtnImprimerClick() {
    // The button is already disabled without rows; the test also covers a direct call of the
    // method.
    if (!TblFactures->Active() || TblFactures->IsEmpty())
        return;
    // The report is given the very dataset the grid shows, so the current row is noted and the
    // controls are cut off, which keeps the grid from following while the rows are read.
    const TBookmark ici = TblFactures->GetBookmark();
    TblFactures->DisableControls();
    // The destructor restores the list on leaving the method, also when the printing throws.
    // DisableControls has to be matched by EnableControls, or the grid would stay frozen.
    struct Reprise {
        TSQuery* liste;
        TBookmark ici;
        ~Reprise() {
            // The row is found again before the controls are enabled, so the grid comes back
            // directly on it. A bookmark that is no longer valid is passed over.
            if (liste->BookmarkValid(ici))
                liste->GotoBookmark(ici);
            liste->EnableControls();
        }
    } reprise{TblFactures, ici};
    ImprimerDatesFactures(this, *TblFactures, dateDe(EdDateDebut), dateDe(EdDateFin));
}

void TFrmDatesFactures::BtnExportClick() {
    if (!TblFactures->Active() || TblFactures->IsEmpty())
        return;
    TExportClasseur e;
    e.baseLog = QStringLiteral("log_export_factures-");
    e.baseClasseur = QStringLiteral("export_factures-");
    e.texteDebut = lp(" DEBUT DU TRAITEMENT D'EXPORT DES FACTURES ");
    e.texteFin = lp(" FIN DU TRAITEMENT D'EXPORT DES FACTURES");
    e.texteNombre = lp("Nombre de factures exportées         : ");
    e.entetes = EntetesExportFactures();
    e.nombres = {5, 9};
    // The wait window is handed over with its ownership. The row callback receives no row:
    // LigneExportFactures reads the current one of TblFactures, so each line depends on where
    // ExporterJeu has placed the dataset. Both lambdas use e or the dataset in place and are meant
    // for the duration of this call.
    const TResultatExport r = ExporterAvecAttente(
        std::make_unique<TFrmAttenteFactures>(this),
        [&](const Avancement& avancement) {
            return ExporterJeu(
                e, *TblFactures, [this](QStringList& l) { l = LigneExportFactures(*TblFactures); },
                avancement);
        },
        lp("Résultat de l'exportation des factures"), this);
    // The folder is shown with the platform's separators: on Windows, "C:/Exports" reads
    // "C:\Exports".
    MessageDlgInfo(lp("Votre fichier Excel a été exporté dans le répertoire : ") +
                   QDir::toNativeSeparators(r.dossier));
}

void TFrmDatesFactures::BtnFermerClick() {
    close();
}
