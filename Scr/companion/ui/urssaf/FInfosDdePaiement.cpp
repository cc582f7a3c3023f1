/*
 * Shows the payment requests of a period in a grid, with the details of the current one
 * underneath, everything bound to the single data source of md_. The constructor builds and
 * connects the controls and presets the period, and the first display then runs the first search.
 * After that the search button reads the period again, while the menu and the grid's context
 * action hand the URSSAF client and the same period to md_. Each of these paths ends by
 * recomputing the navigation buttons, since the dataset may have changed under them.
 */
#include "companion/ui/urssaf/FInfosDdePaiement.h"

#include "common/core/QrSigma.h"
#include "common/core/UStdDate.h"
#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/VclDerivControles.h"
#include "companion/core/urssaf/MInfosDdePaiement.h"
#include "companion/core/urssaf/ModuleUrssafBase.h"
#include "companion/core/urssaf/UClasses.h"
#include "companion/ui/UHeritage.h"
#include "companion/ui/urssaf/EntetesGrille.h"
#include "companion/ui/urssaf/PanneauPeriode.h"
#include "platform/os/Clock.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sap {

namespace {

// Turns a width designed at 96 dpi into the screen's own. Multiplying before dividing keeps the
// fraction until the end: 81 at 144 dpi gives 11664 / 96 = 121, whereas 144 / 96 taken first would
// round down to 1 and leave 81.
int idEchelle(const QWidget* w, int pixels) {
    return pixels * w->logicalDpiX() / 96;
}

} // namespace

// md_ is a Qt child of the window and is deleted with it. client_ is built in the body because it
// needs both *module_ and the callbacks; being declared after module_, it is also destroyed before
// it.
TFrmInfosDdePaiement::TFrmInfosDdePaiement(QWidget* parent)
    : TFrmAjoutDataRef(parent), md_(new TMdInfosDdePaiement(this)),
      module_(std::make_unique<TModuleUrssafBase>()) {
    setObjectName(QStringLiteral("FrmInfosDdePaiement"));
    Titre(QStringLiteral("Obtenir les informations des demandes de paiement"));
    FenetresUrssaf fenetres;
    // The callback captures the window itself, which holds as long as the client given this
    // callback stays owned by the window.
    fenetres.memoImport = [this](const QString& titre, const QString& fichier) {
        AfficherMemoImport(this, titre, fichier);
    };
    client_ = std::make_unique<TClientUrssaf>(*module_, fenetres);
    // The window saves nothing: its menu is the update and the closing.
    ActSauvegarder->setEnabled(false);
    ActAnnuler->setEnabled(false);
    ActRechercher =
        CreerAction("ActRechercher", QStringLiteral("METTRE A JOUR"), QStringLiteral("BtnInfosDDE"));
    Menu({{ActRechercher}, {ActFermer}});

    QWidget* p = Contenu();
    auto* corps = new QVBoxLayout(p);
    corps->setContentsMargins(10, 6, 10, 6);
    const PanneauPeriode bande = CreerPanneauPeriode(p, QStringLiteral("Factures du"));
    QWidget* periode = bande.panneau;
    EdDateDebut = bande.debut;
    EdDateFin = bande.fin;
    BtnRechercher = bande.rechercher;
    corps->addWidget(periode);
    // The order of the columns counts: imgMenuClick resizes columns 4 and 5 by index, which are
    // NOMUSAGE and PRENOMS here.
    DbgListe = CreerGrille(
        p, "DbgListe", md_->DsDdePaiement,
        {{QStringLiteral("DATEFACTURE"), QStringLiteral("Date facture"), {}, idEchelle(this, 81)},
         {QStringLiteral("DATE_ENVOI_DEMANDE"), QStringLiteral("Envoi demande"), {}, idEchelle(this, 128)},
         {QStringLiteral("NUMFACTURECLIENT"), QStringLiteral("Facture"), {}, idEchelle(this, 100)},
         {QStringLiteral("CLI_CODE"), QStringLiteral("Code client"), {}, idEchelle(this, 80)},
         {QStringLiteral("NOMUSAGE"), QStringLiteral("Nom d'usage"), {}, idEchelle(this, 105)},
         {QStringLiteral("PRENOMS"), QStringLiteral("Prénoms"), {}, idEchelle(this, 100)},
         {QStringLiteral("STATUTDEMANDE"), QStringLiteral("Statut"), {}, idEchelle(this, 51)},
         {QStringLiteral("LIBSTATUTDEMANDE"), QStringLiteral("Libellé statut"), {}, idEchelle(this, 117)}});
    EntetesEntieres(DbgListe);
    // With this policy Qt builds the context menu from the grid's own actions, so addAction below
    // is all it takes to show the entry.
    DbgListe->setContextMenuPolicy(Qt::ActionsContextMenu);
    Lancertraitementtracererreurs1 =
        new QAction(QStringLiteral("Lancer traitement tracer erreurs"), DbgListe);
    Lancertraitementtracererreurs1->setObjectName(QStringLiteral("Lancertraitementtracererreurs1"));
    DbgListe->addAction(Lancertraitementtracererreurs1);
    corps->addWidget(DbgListe, 1);
    Navigation = BoutonsNavigation::Creer(
        p, md_->TblDdePaiement, [this] { EtatNavigation(); }, OptionsNavigation());
    auto* barre = new QHBoxLayout;
    barre->addStretch();
    Navigation.AjouterA(barre);
    corps->addLayout(barre);

    auto* details = new QGroupBox(QStringLiteral("Détails de la demande de paiement"), p);
    details->setObjectName(QStringLiteral("GbDetails"));
    auto* g = new QGridLayout(details);
    g->setVerticalSpacing(2);
    const std::pair<const char*, const char*> champs[] = {
        {"IDDEMANDEPAIEMENT", "Id demande de paiement URSSAF"},
        {"DATEMISEAJOUR", "Date dernière mise à jour"},
        {"LIBSTATUTDEMANDE", "Statut de la demande"},
        {"DATEDEBUTEMPLOI", "Date début emploi"},
        {"DATEFINEMPLOI", "Date fin emploi"},
        {"MNTACOMPTE", "Montant acompte"},
        {"DATEVERSEMENTACOMPTE", "Date versement acompte"},
        {"CODEREJET", "Code rejet"},
        {"LIBELLEREJET", "Libellé rejet"},
        {"MNTVIREMENT", "Montant virement"},
        {"DATEVIREMENT", "Date virement"},
    };
    int i = 0;
    // Each field gets a read-only text bound to the grid's data source, so the details follow the
    // current record without any code here. The object name is "DBT" plus the field's name.
    for (const auto& [champ, titre] : champs) {
        auto* t = new TSDBText(details);
        t->setObjectName(QStringLiteral("DBT") + QLatin1String(champ));
        t->SetDataField(md_->DsDdePaiement, QLatin1String(champ));
        t->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long value (a rejection's label) is cut rather than widening the window.
        t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        Details << t;
        // Two fields to a row, each taking a label column and a value column: i = 3 gives row 1,
        // label in column 2 and value in column 3; the last one, i = 10, stands alone on row 5.
        const int ligne = i / 2, colonne = (i % 2) * 2;
        g->addWidget(new QLabel(QString::fromUtf8(titre), details), ligne, colonne);
        g->addWidget(t, ligne, colonne + 1);
        ++i;
    }
    // Only the value columns, 1 and 3, share the spare width; the labels keep their natural size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // room for URSSAF's identifier and an update's date and time
    g->setColumnMinimumWidth(
        1, fontMetrics().horizontalAdvance(QStringLiteral("d433949b-fea5-9992-5073-0fe7567fb61f")) + 8);
    g->setColumnMinimumWidth(3, fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 8);
    corps->addWidget(details);

    RelierGarde(BtnRechercher, &QPushButton::clicked, this, &TFrmInfosDdePaiement::BtnRechercherClick);
    RelierGarde(ActRechercher, &QAction::triggered, this, [this] { ActRechercherExecute(); });
    RelierGarde(Lancertraitementtracererreurs1, &QAction::triggered, this,
                [this] { Lancertraitementtracererreurs1Click(); });
    // A click in the grid changes the row without passing through the navigation buttons, so their
    // state is recomputed here too.
    RelierGarde(DbgListe, &QTableView::clicked, this, [this] { EtatNavigation(); });
    setTabOrder(EdDateDebut, EdDateFin);
    setTabOrder(EdDateFin, BtnRechercher);
    setTabOrder(BtnRechercher, DbgListe);
    // The period must be set before the window is first shown, as showEvent searches with these
    // dates.
    const QDate aujourdhui = Clock::today();
    EdDateDebut->setDate(SoustractionMoisDate(1, aujourdhui));
    EdDateFin->setDate(aujourdhui);
    resize(960, 580);
}

// Defined here rather than in the header, where the types held by the unique_ptr members are only
// declared and could not be deleted.
TFrmInfosDdePaiement::~TFrmInfosDdePaiement() = default;

void TFrmInfosDdePaiement::showEvent(QShowEvent* e) {
    TFrmAjoutDataRef::showEvent(e);
    if (montre_)
        return;
    // Set before the search, so that another show event, even one arriving while the search runs,
    // does not start a second one. Qt sends such events again each time the window is hidden and
    // shown.
    montre_ = true;
    Garde([this] { Recherche(); })();
}

void TFrmInfosDdePaiement::EtatNavigation() {
    ActionMajBoutons(md_->TblDdePaiement, Navigation.first, Navigation.prec, Navigation.last,
                     Navigation.suiv);
}

void TFrmInfosDdePaiement::Recherche() {
    md_->Recherche(EdDateDebut->Date(), EdDateFin->Date());
    EtatNavigation();
}

// The period typed is read before Recherche asks the pickers for their dates. The first search
// goes without this step, its dates having been set by the constructor.
void TFrmInfosDdePaiement::BtnRechercherClick() {
    LirePeriodeSaisie(EdDateDebut, EdDateFin);
    Recherche();
}

void TFrmInfosDdePaiement::ActRechercherExecute() {
    // The scope guard recomputes the buttons on every way out, including an exception from the
    // update, which may have already touched the dataset.
    const auto etat = qScopeGuard([this] { EtatNavigation(); });
    md_->MettreAJour(*client_, EdDateDebut->Date(), EdDateFin->Date());
}

void TFrmInfosDdePaiement::Lancertraitementtracererreurs1Click() {
    // Same guard as for the update: the buttons are recomputed even when the call throws.
    const auto etat = qScopeGuard([this] { EtatNavigation(); });
    md_->Tracer(*client_, EdDateDebut->Date(), EdDateFin->Date());
}

void TFrmInfosDdePaiement::imgMenuClick() {
    // Read before the base class handles the click, since the direction of the resizing depends on
    // the state the menu is leaving.
    const bool ouvert = SV->Ouvert();
    TFrmAjoutDataRef::imgMenuClick();
    const int delta = idEchelle(this, 70) * (ouvert ? 1 : -1);
    // A closing menu gives its room to the two name columns, an opening one takes it back, never
    // below 30 pixels. At 96 dpi a column of 105 becomes 175 on closing or 35 on opening; one of
    // 95 would fall to 25 and is held at 30.
    for (int c : {4, 5})
        DbgListe->setColumnWidth(c, std::max(30, DbgListe->columnWidth(c) + delta));
}

} // namespace sap
