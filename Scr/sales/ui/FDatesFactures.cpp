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

using namespace ListeDocuments;

namespace {

QString lp(const char* texte) {
    return QString::fromUtf8(texte);
}

TPlannerDatePicker* dfDate(QWidget* parent, const char* nom, const QString& bulle) {
    auto* p = new TPlannerDatePicker(parent);
    p->setObjectName(QString::fromLatin1(nom));
    p->setMaxLength(10);
    p->setFixedWidth(120);
    p->setToolTip(bulle);
    p->OnKeyPress = [p](QChar& key) {
        if (key.unicode() >= 32)
            DateKey2(key, p);
    };
    p->OnExit = [p] {
        if (!p->text().trimmed().isEmpty())
            ControleDate(p->text(), p);
    };
    return p;
}

} // namespace

TFrmDatesFactures::TFrmDatesFactures(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmDatesFactures"));
    setWindowTitle(lp("Sélection des factures entre 2 dates"));
    resize(1180, 640);
    EchapAppelle([this] { BtnFermerClick(); });
    EntreeAvance([](QWidget* f) { return !qobject_cast<QPushButton*>(f) && !qobject_cast<QTableView*>(f); });

    TblFactures = new TSQuery(this);
    TblFactures->setObjectName(QStringLiteral("TblFactures"));
    source_ = new TSDataSource(this);
    source_->SetDataSet(TblFactures);
    TblFactures->AfterScroll = [this](TDataSet&) { MajBoutons(); };

    auto* titre = new QLabel(lp("Sélection des factures entre 2 dates"), this);
    titre->setObjectName(QStringLiteral("LblTitre"));
    titre->setStyleSheet(QStringLiteral("QLabel { font-size: 15px; font-weight: bold; color: #12128E; }"));

    auto* criteres = new QWidget(this);
    criteres->setObjectName(QStringLiteral("PnlCriteres"));
    EdDateDebut = dfDate(criteres, "EdDateDebut", lp("Date de début de la période"));
    EdDateFin = dfDate(criteres, "EdDateFin", lp("Date de fin de la période"));
    const auto boite = [criteres](const char* nom, const char* texte) {
        auto* c = new QCheckBox(lp(texte), criteres);
        c->setObjectName(QString::fromLatin1(nom));
        return c;
    };
    CbxToutesLesFactures = boite("CbxToutesLesFactures", "Afficher toutes les factures");
    CbxFacturesReglees = boite("CbxFacturesReglees", "Afficher les factures réglées");
    CbxFacturesValidees = boite("CbxFacturesValidees", "Afficher les factures validées");
    CbxFacturesAnnulees = boite("CbxFacturesAnnulees", "Afficher les factures annulées");
    CbxFacturesNonReglees = boite("CbxFacturesNonReglees", "Afficher les factures non réglées");
    CbxFacturesRegleesPeriode = boite("CbxFacturesRegleesPeriode", "Factures réglées sur la période");
    const std::pair<QCheckBox*, Case> liens[] = {{CbxToutesLesFactures, Toutes},
                                                 {CbxFacturesReglees, Reglees},
                                                 {CbxFacturesValidees, Validees},
                                                 {CbxFacturesAnnulees, Annulees},
                                                 {CbxFacturesNonReglees, NonReglees}};
    for (const auto& [c, k] : liens) {
        const Case cas = k;
        RelierGarde(c, &QCheckBox::clicked, this, [this, c, cas] {
            cases_.coche[cas] = c->isChecked();
            CliquerCasePeriode(cases_, cas);
            appliquerCases();
            Filtrer();
        });
    }
    appliquerCases();

    LblEntite = new QLabel(lp("Entité"), criteres);
    LblEntite->setObjectName(QStringLiteral("LblEntite"));
    EdEntite = new QComboBox(criteres);
    EdEntite->setObjectName(QStringLiteral("EdEntite"));
    EdEntite->setMinimumWidth(200);
    LblEntite->setBuddy(EdEntite);
    EdEntite->addItems(EntitesListe());
    const int i = EdEntite->findText(ServicesPrincipale().EntiteCourante());
    EdEntite->setCurrentIndex(i < 0 ? 0 : i);
    const bool multi = ParamGene && ParamGene->MultiEntites();
    LblEntite->setVisible(multi);
    EdEntite->setVisible(multi);

    BtnRechercher = Bouton(criteres, "BtnRechercher", lp("Rechercher"))
                        .bulle(lp("Rechercher les factures de la période"))
                        .taille(120, 30)
                        .gris();

    auto* g = new QGridLayout(criteres);
    g->setContentsMargins(0, 0, 0, 0);
    const auto libelle = [criteres](const char* nom, const char* texte) {
        auto* l = new QLabel(lp(texte), criteres);
        l->setObjectName(QString::fromLatin1(nom));
        return l;
    };
    g->addWidget(libelle("LblDateDebut", "Du"), 0, 0);
    g->addWidget(EdDateDebut, 0, 1);
    g->addWidget(libelle("LblDateFin", "Au"), 0, 2);
    g->addWidget(EdDateFin, 0, 3);
    g->addWidget(CbxFacturesRegleesPeriode, 0, 4);
    g->addWidget(LblEntite, 0, 5, Qt::AlignRight);
    g->addWidget(EdEntite, 0, 6);
    g->addWidget(BtnRechercher, 0, 7);
    auto* cases = new QHBoxLayout;
    // The five boxes side by side stay within a screen 1024 pixels wide.
    cases->setSpacing(0);
    for (QCheckBox* c : {CbxToutesLesFactures, CbxFacturesReglees, CbxFacturesValidees, CbxFacturesAnnulees,
                         CbxFacturesNonReglees})
        cases->addWidget(c);
    cases->addStretch();
    g->addLayout(cases, 1, 0, 1, 8);
    g->setColumnStretch(4, 1);

    DbgFD = new QTableView(this);
    DbgFD->setObjectName(QStringLiteral("DbgFD"));
    DbgFD->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgFD->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgFD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgFD->verticalHeader()->hide();
    DbgFD->verticalHeader()->setDefaultSectionSize(22);
    DbgFD->horizontalHeader()->setStretchLastSection(true);
    auto* modele = new ModeleDocuments(
        source_,
        [](const QString& valide, const QString& reglee, const QString& annulee) {
            return Style(QStringLiteral("DbgFD"), valide, reglee, annulee);
        },
        DbgFD);
    const bool reference = ParamGene && ParamGene->SaisieReference();
    const QString t = QStringLiteral("T");
    modele->SetColumns(
        {{QStringLiteral("DF_NUM"), lp("N° Facture"), {}, 120},
         {QStringLiteral("CLI_CODE"), lp("Code Client"), {}, 90},
         {QStringLiteral("CLI_RAISOC"), lp("Raison Sociale / Nom Prénom"), {}, reference ? 260 : 420},
         {QStringLiteral("DF_REF"), lp("Référence"), {}, reference ? 160 : 0},
         {QStringLiteral("DF_DATE"), lp("Date"), {}, 90},
         {QStringLiteral("DF_MONTANT"), lp("Montant"), Qt::AlignRight | Qt::AlignVCenter, 100},
         {QStringLiteral("DF_VALIDE"), lp("Valide"), Qt::AlignCenter, 60, t},
         {QStringLiteral("DF_REGLEE"), lp("Réglée"), Qt::AlignCenter, 60, t},
         {QStringLiteral("DF_DATE_REGLEE"), lp("le..."), {}, 90},
         {QStringLiteral("DF_ANNULEE"), lp("Annulée"), Qt::AlignCenter, 60, t}});
    modele->AttachView(DbgFD);
    DbgFD->setColumnHidden(3, !reference);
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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(titre);
    layout->addWidget(criteres);
    layout->addWidget(DbgFD, 1);
    layout->addLayout(bas);
    setTabOrder(EdDateDebut, EdDateFin);
    setTabOrder(EdDateFin, CbxFacturesRegleesPeriode);
    setTabOrder(CbxFacturesRegleesPeriode, EdEntite);
    setTabOrder(EdEntite, BtnRechercher);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    MajBoutons();
}

TFrmDatesFactures::~TFrmDatesFactures() {
    TblFactures->AfterScroll = nullptr;
}

void TFrmDatesFactures::appliquerCases() {
    const std::pair<QCheckBox*, Case> liens[] = {{CbxToutesLesFactures, Toutes},
                                                 {CbxFacturesReglees, Reglees},
                                                 {CbxFacturesValidees, Validees},
                                                 {CbxFacturesAnnulees, Annulees},
                                                 {CbxFacturesNonReglees, NonReglees}};
    for (const auto& [c, k] : liens) {
        c->setChecked(cases_.coche[k]);
        c->setEnabled(cases_.actif[k]);
    }
}

void TFrmDatesFactures::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (montree_ || e->spontaneous())
        return;
    montree_ = true;
    EdDateDebut->setDate(AppContext.livres.WDtDebEx);
    EdDateFin->setDate(AppContext.livres.WDtFinEx);
    DataAware::Guarded([this] {
        // The stored totals first; the list opens on them as they are when that fails.
        try {
            Bdd::MAJ_MONTANT();
        } catch (const std::exception&) {
        }
        Filtrer();
    });
    EdDateDebut->setFocus();
}

QDate TFrmDatesFactures::dateDe(TPlannerDatePicker* p) const {
    const std::optional<QDate> d = LireDateSaisie(p->text());
    return d ? *d : QDate();
}

void TFrmDatesFactures::Filtrer() {
    const Filtre f =
        FiltrePeriode(cases_, CbxFacturesRegleesPeriode->isChecked(),
                      EdEntite->currentText().isEmpty() ? QStringLiteral("TOUTES") : EdEntite->currentText());
    TblFactures->Close();
    TblFactures->SetSQL(QString(kSqlDatesFactures).replace(QStringLiteral("%s"), f.condition));
    const QDate debut = dateDe(EdDateDebut), fin = dateDe(EdDateFin);
    TblFactures->ParamByName(QStringLiteral("DATE_DEB")).SetValue(QDateTime(debut, QTime(0, 0)));
    // The whole last day, whatever time a date carries.
    TblFactures->ParamByName(QStringLiteral("DATE_FIN")).SetValue(QDateTime(fin, QTime(23, 59, 59, 999)));
    for (auto it = f.valeurs.cbegin(); it != f.valeurs.cend(); ++it)
        TblFactures->ParamByName(it.key()).SetValue(it.value());
    TblFactures->Open();
    TblFactures->First();
    MajBoutons();
}

void TFrmDatesFactures::MajBoutons() {
    Navigation.Etat(TblFactures);
    const bool rangs = TblFactures->Active() && !TblFactures->IsEmpty();
    BtnExport->setEnabled(rangs);
    LblExport->setEnabled(rangs);
    // The report prints once it is registered.
    const bool impression = rangs && ImpressionDatesFacturesDisponible();
    BtnImprimer->setEnabled(impression);
    LblImprimer->setEnabled(impression);
}

void TFrmDatesFactures::BtnRechercherClick() {
    LirePeriodeSaisie(EdDateDebut, EdDateFin);
    Filtrer();
}

void TFrmDatesFactures::BtnImprimerClick() {
    if (!TblFactures->Active() || TblFactures->IsEmpty())
        return;
    const TBookmark ici = TblFactures->GetBookmark();
    TblFactures->DisableControls();
    struct Reprise {
        TSQuery* liste;
        TBookmark ici;
        ~Reprise() {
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
    const TResultatExport r = ExporterAvecAttente(
        std::make_unique<TFrmAttenteFactures>(this),
        [&](const Avancement& avancement) {
            return ExporterJeu(
                e, *TblFactures, [this](QStringList& l) { l = LigneExportFactures(*TblFactures); },
                avancement);
        },
        lp("Résultat de l'exportation des factures"), this);
    MessageDlgInfo(lp("Votre fichier Excel a été exporté dans le répertoire : ") +
                   QDir::toNativeSeparators(r.dossier));
}

void TFrmDatesFactures::BtnFermerClick() {
    close();
}
