#include "companion/ui/planning/FSAPDataFact.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/planning/MPlanning.h"
#include "companion/ui/planning/FEListeRevue.h"
#include "printing/ui/FEditionOther.h"

#include <QAction>
#include <QColor>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sap {

namespace {

const QString kSqlRevue = QStringLiteral(
    "SELECT ID, CLI_CODE, CLI_RAISOC, ART_CODE, ART_LIBCOURT, INTERVENANT, DATE_PRESTA_DEBUT, DATE_PRESTA, "
    "HEURE_DEBUT, HEURE_FIN, INT_DUREE, TX_HORAIRE, TOTAL_TTC, SELECTION, "
    "COALESCE(DEJA_FACTURE, 'F') AS DEJA_FACTURE, IIF(UNIT_J_H = 2, 'T', 'F') AS FORFAIT "
    "FROM SAP_DATA_FACT_TEMP ORDER BY CLI_RAISOC, CLI_CODE, ART_CODE, TX_HORAIRE, DATE_PRESTA, ID");

// The rows found invoiced already are written in red (203, 117, 117).
class ModeleRevue : public DatasetTableModel {
public:
    using DatasetTableModel::DatasetTableModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ForegroundRole && index.isValid() && DataSource() && DataSource()->DataSet()) {
            TDataSet* ds = DataSource()->DataSet();
            if (TField* f = ds->FindField(QStringLiteral("DEJA_FACTURE"));
                f && ds->DisplayValue(index.row(), *f).toString() == u"T")
                return QColor(203, 117, 117);
        }
        return DatasetTableModel::data(index, role);
    }
};

QString jj(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TFrmSAPDataFact::TFrmSAPDataFact(const PeriodeFacturation& periode,
                                 const DialoguesFacturationPlanning& dialogues, QWidget* parent)
    : TFenetreCompagnon(parent), periode_(periode), dialogues_(dialogues) {
    setObjectName(QStringLiteral("FrmSAPDataFact"));
    Titre(QStringLiteral("Facturation mensuelle sur la période du ") + jj(periode.debut) +
          QStringLiteral(" au ") + jj(periode.fin));
    setWindowTitle(QStringLiteral("Facturation depuis le planning"));
    ActSauvegarder = CreerAction("ActSauvegarder", QStringLiteral("GENERER FACTURES"),
                                 QStringLiteral("icone-valider-black"));
    ActImprimer =
        CreerAction("ActImprimer", QStringLiteral("IMPRIMER"), QStringLiteral("icone-imprimer-black"));
    ActImprimer->setToolTip(QStringLiteral("Imprimer la liste des rendez-vous à facturer"));
    ActAnnuler = CreerAction("ActAnnuler", QStringLiteral("ANNULER"), QStringLiteral("icone-annuler-black"));
    Menu({{ActSauvegarder, ActImprimer}, {ActAnnuler}});

    QrSAPDataFactTemp = new TSQuery(this);
    QrSAPDataFactTemp->setObjectName(QStringLiteral("QrSAPDataFactTemp"));
    QrSAPDataFactTemp->SetSQL(kSqlRevue);
    QrSAPDataFactTemp->AfterOpen = [](TDataSet& ds) {
        for (const char* c : {"INT_DUREE", "TX_HORAIRE", "TOTAL_TTC"})
            ds.FieldByName(QString::fromLatin1(c))
                .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;-"));
        for (const char* c : {"DATE_PRESTA", "DATE_PRESTA_DEBUT"})
            ds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        for (const char* c : {"HEURE_DEBUT", "HEURE_FIN"})
            ds.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("hh:nn"));
    };
    DsSAPDataFactTemp = new TSDataSource(this);
    DsSAPDataFactTemp->setObjectName(QStringLiteral("DsSAPDataFactTemp"));
    DsSAPDataFactTemp->SetDataSet(QrSAPDataFactTemp);

    // Both grids of the window show the same rows: the one of the rows by date, or the one by period.
    TSQuery reglage;
    reglage.SetSQL(QStringLiteral("SELECT FIRST 1 SP_FACTURATION_MENS FROM SERV_PERS"));
    reglage.Open();
    const bool mensuel =
        !reglage.IsEmpty() &&
        reglage.FieldByName(QStringLiteral("SP_FACTURATION_MENS")).AsString() == QLatin1String("T");
    reglage.Close();
    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    std::vector<DatasetTableModel::Column> colonnes = {
        {QStringLiteral("CLI_RAISOC"), QStringLiteral("Client"), {}, 170},
        {QStringLiteral("ART_CODE"), QStringLiteral("Prestation"), {}, 100},
        {QStringLiteral("FORFAIT"), QStringLiteral("Forfait"), {}, 60, QStringLiteral("T"), true},
        {QStringLiteral("INTERVENANT"), QStringLiteral("Intervenant"), {}, 150}};
    if (mensuel) {
        colonnes.push_back({QStringLiteral("DATE_PRESTA_DEBUT"), QStringLiteral("Date début"), {}, 90});
        colonnes.push_back({QStringLiteral("DATE_PRESTA"), QStringLiteral("Date fin"), {}, 90});
    } else {
        colonnes.push_back({QStringLiteral("DATE_PRESTA"), QStringLiteral("Date prestation"), {}, 130});
        colonnes.push_back({QStringLiteral("HEURE_DEBUT"), QStringLiteral("Début"), {}, 60});
        colonnes.push_back({QStringLiteral("HEURE_FIN"), QStringLiteral("Fin"), {}, 60});
    }
    colonnes.push_back({QStringLiteral("INT_DUREE"), QStringLiteral("Durée"), droite, 70});
    colonnes.push_back({QStringLiteral("TX_HORAIRE"),
                        mensuel ? QStringLiteral("Tarif ") : QStringLiteral("Tarif horaire"), droite, 90});
    colonnes.push_back({QStringLiteral("TOTAL_TTC"), QStringLiteral("Total"), droite, 90});
    colonnes.push_back(
        {QStringLiteral("SELECTION"), QStringLiteral("Sélection"), {}, 70, QStringLiteral("T"), true});
    auto* l = new QVBoxLayout(Contenu());
    l->setContentsMargins(8, 8, 8, 8);
    DbgListe = CreerGrille(Contenu(), mensuel ? "DbgMensuel" : "DbgListe", DsSAPDataFactTemp, {});
    auto* modele = new ModeleRevue(DsSAPDataFactTemp, this);
    modele->SetColumns(std::move(colonnes));
    auto* ancien = DbgListe->model();
    modele->AttachView(DbgListe);
    delete ancien;
    DbgListe->setToolTip(
        QStringLiteral("Double-Cliquer sur une ligne pour la sélectionner ou l'enlever de la sélection"));
    l->addWidget(DbgListe, 1);
    auto* barre = new QHBoxLayout;
    BtnSelection = new QPushButton(QStringLiteral("Sélection"), Contenu());
    BtnSelection->setObjectName(QStringLiteral("BtnSelection"));
    BtnTous = new QPushButton(QStringLiteral("Tous"), Contenu());
    BtnTous->setObjectName(QStringLiteral("BtnTous"));
    barre->addWidget(BtnSelection);
    barre->addWidget(BtnTous);
    barre->addStretch();
    Navigation = BoutonsNavigation::Creer(
        Contenu(), [this] { return static_cast<TDataSet*>(QrSAPDataFactTemp); },
        [this] {
            EtatNavigation(QrSAPDataFactTemp, Navigation.first, Navigation.prec, Navigation.suiv,
                           Navigation.last);
        },
        {});
    Navigation.AjouterA(barre);
    l->addLayout(barre);
    resize(1180, 560);

    RelierGarde(ActSauvegarder, &QAction::triggered, this, [this] { ActSauvegarderExecute(); });
    RelierGarde(ActAnnuler, &QAction::triggered, this, [this] { reject(); });
    RelierGarde(ActImprimer, &QAction::triggered, this, [this] { ActImprimerExecute(); });
    RelierGarde(DbgListe, &QTableView::doubleClicked, this, [this] { BasculerLigne(); });
    RelierGarde(BtnSelection, &QPushButton::clicked, this, [this] { BasculerLigne(); });
    RelierGarde(BtnTous, &QPushButton::clicked, this, [this] { BtnTousClick(); });
    EntreeValide([this] { ActSauvegarder->trigger(); });
    EchapAppelle([this] { reject(); });
    Rouvrir();
}

void TFrmSAPDataFact::Rouvrir(int id) {
    QrSAPDataFactTemp->Close();
    QrSAPDataFactTemp->Open();
    if (id >= 0)
        QrSAPDataFactTemp->Locate(QStringLiteral("ID"), id);
    majTous();
    EtatNavigation(QrSAPDataFactTemp, Navigation.first, Navigation.prec, Navigation.suiv, Navigation.last);
}

void TFrmSAPDataFact::majTous() {
    // "Tous" while a row shown is left out
    bool incomplet = false;
    TDataSet& ds = *QrSAPDataFactTemp;
    if (TField* f = ds.Active() ? ds.FindField(QStringLiteral("SELECTION")) : nullptr)
        for (int r = 0; r < ds.RecordCount() && !incomplet; ++r)
            incomplet = ds.DisplayValue(r, *f).toString() != u"T";
    BtnTous->setText(incomplet ? QStringLiteral("Tous") : QStringLiteral("Aucun"));
}

void TFrmSAPDataFact::BasculerLigne() {
    if (!QrSAPDataFactTemp->Active() || QrSAPDataFactTemp->IsEmpty())
        return;
    const int id = QrSAPDataFactTemp->FieldByName(QStringLiteral("ID")).AsInteger();
    BasculerSelectionRevue(id);
    Rouvrir(id);
}

void TFrmSAPDataFact::BtnTousClick() {
    const int id =
        QrSAPDataFactTemp->IsEmpty() ? -1 : QrSAPDataFactTemp->FieldByName(QStringLiteral("ID")).AsInteger();
    SelectionnerRevue(BtnTous->text() == QLatin1String("Tous"));
    Rouvrir(id);
}

void TFrmSAPDataFact::ActSauvegarderExecute() {
    const std::optional<int> n = GenererFacturesRevue(dialogues_);
    if (!n) {
        Rouvrir();
        return;
    }
    MessageDlgInfo(MessageFinGeneration(*n));
    accept();
}

void TFrmSAPDataFact::ActImprimerExecute() {
    // the current row stays current
    const int id =
        QrSAPDataFactTemp->IsEmpty() ? -1 : QrSAPDataFactTemp->FieldByName(QStringLiteral("ID")).AsInteger();
    TFrmEListeRevue etat(this, periode_.debut, periode_.fin);
    if (!etat.QrSAPDataFactTemp->IsEmpty())
        PrevisualiserEtat(*etat.frxListe, kCodeEtatRevue, {}, QDateTime(periode_.debut, QTime(0, 0)),
                          QDateTime(periode_.fin, QTime(0, 0)), {}, this);
    Rouvrir(id);
}

void RevueFacturationPlanning(QWidget* parent, const PeriodeFacturation& periode,
                              const DialoguesFacturationPlanning& dialogues) {
    TFrmSAPDataFact w(periode, dialogues, parent);
    w.exec();
}

} // namespace sap
