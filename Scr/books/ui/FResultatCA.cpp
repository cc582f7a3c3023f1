/*
 * Shows the turnover of a period month by month. The selection dialog works out the entity, gets
 * the list from CAParMois and opens a modal window on it. The window copies the months into an
 * in-memory dataset, which feeds the grid and the navigation buttons, and adds up the three totals
 * in the same pass. The dataset belongs to the window while the data source is a Qt child, so the
 * destructor has to separate them.
 */
#include "books/ui/FResultatCA.h"

#include "common/core/AccesChamps.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/Sablier.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/DbTypes.h"
#include "settings/objects/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kJourResCA = QStringLiteral("dd/MM/yyyy");
}

TFrmSelectionCA::TFrmSelectionCA(QWidget* parent) : TFrmSelection(parent) {
    setObjectName(QStringLiteral("FrmSelectionCA"));
    HTMLabel1->setHTMLText(QStringLiteral("Sélection de la période de visualisation <B>du chiffre d'affaire</B>"));
}

void TFrmSelectionCA::BtnOuiClick() {
    TFrmSelection::BtnOuiClick();
    const QDate debut = EdDateDebut->Date(), fin = EdDateFin->Date();
    // The current entity counts only when multiple entities are enabled. Otherwise, or without a
    // ParamGene, the query covers "TOUTES".
    const QString entite =
        ParamGene && ParamGene->MultiEntites() ? ServicesPrincipale().EntiteCourante() : QStringLiteral("TOUTES");
    QList<CAMois> mois;
    {
        // The block ends the guard before the modal window opens; without it the wait cursor would
        // last until that window closed.
        HourglassGuard sablier;
        mois = CAParMois(debut, fin, entite);
    }
    TFrmResultatCA fenetre(mois, debut, fin, this);
    fenetre.exec();
}

// Fills the dataset before binding the grid to it, and creates the navigation last because it
// works on that same dataset. The list of months is not kept.
TFrmResultatCA::TFrmResultatCA(const QList<CAMois>& mois, const QDate& debut, const QDate& fin, QWidget* parent)
    : TForm(parent) {
    setObjectName(QStringLiteral("FrmResultatCA"));
    setWindowTitle(QStringLiteral("Chiffres d'affaires sur la période du %1 au %2")
                       .arg(debut.toString(kJourResCA), fin.toString(kJourResCA)));
    EchapFerme(Fermeture::Reject);
    cds_ = std::make_unique<TClientDataSet>();
    cds_->CreateField(QStringLiteral("MOIS_ANNEE"), TFieldType::ftString, 7);
    cds_->CreateField(QStringLiteral("MNT_TOT_BIENS_R"), TFieldType::ftFloat);
    cds_->CreateField(QStringLiteral("MNT_TOT_SERV_R"), TFieldType::ftFloat);
    cds_->CreateField(QStringLiteral("MNT_TOTAL_CA"), TFieldType::ftFloat);
    cds_->CreateDataSet();
    // Leaves a zero blank in the grid, whereas the totals below use a format that writes 0.00.
    const QString format = QStringLiteral("### ##0.00;-### ##0.00;''");
    for (const char* c : {"MNT_TOT_BIENS_R", "MNT_TOT_SERV_R", "MNT_TOTAL_CA"})
        cds_->FieldByName(QString::fromLatin1(c)).SetDisplayFormat(format);
    // Sums the raw amounts and leaves rounding to the labels, so it happens once per total. Two
    // months of 10.004 give 20.008, shown as 20.01, where rounding each month first would give
    // 20.00.
    double biens = 0, services = 0, total = 0;
    for (const CAMois& m : mois) {
        cds_->Append();
        EcrireChamp(*cds_, "MOIS_ANNEE", m.mois);
        EcrireChamp(*cds_, "MNT_TOT_BIENS_R", m.biens);
        EcrireChamp(*cds_, "MNT_TOT_SERV_R", m.services);
        EcrireChamp(*cds_, "MNT_TOTAL_CA", m.total);
        cds_->Post();
        biens += m.biens;
        services += m.services;
        total += m.total;
    }
    // Filling ends on the last month; the window opens on the first.
    cds_->First();
    ds_ = new TDataSource(this);
    ds_->SetDataSet(cds_.get());
    DbgCA = CreerGrille(this, "DbgCA", ds_,
                        {{QStringLiteral("MOIS_ANNEE"), QStringLiteral("Mois/Année"), {}, 110},
                         {QStringLiteral("MNT_TOT_BIENS_R"), QStringLiteral("Biens"), {}, 130},
                         {QStringLiteral("MNT_TOT_SERV_R"), QStringLiteral("Services"), {}, 130},
                         {QStringLiteral("MNT_TOTAL_CA"), QStringLiteral("Total"), {}, 130}});
    const QString formatTotal = QStringLiteral("### ##0.00;-### ##0.00;0.00");
    const auto etiquette = [this, &formatTotal](const char* nom, double m) {
        auto* l = new QLabel(core::formatFloat(formatTotal, arrondi(m, 2)), this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The same width as the amount columns, as the caption's 110 matches the month column, so
        // that each total stands under its figures.
        l->setFixedWidth(130);
        return l;
    };
    LblTotalBiens = etiquette("LblTotalBiens", biens);
    LblTotalServ = etiquette("LblTotalServ", services);
    LblTotal = etiquette("LblTotal", total);

    BoutonsNavigation::Options options;
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    // The callback goes through this to the Navigation member, which this statement assigns, and
    // updates the buttons from the dataset's position. A click in the grid also moves that
    // position, hence the same refresh on the next line.
    Navigation = BoutonsNavigation::Creer(this, cds_.get(), [this] { Navigation.Etat(cds_.get()); }, options);
    connect(DbgCA, &QAbstractItemView::clicked, this, [this] { Navigation.Etat(cds_.get()); });
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).bulle(QStringLiteral("Fermer")).taille(100, 34);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* totaux = new QHBoxLayout;
    auto* libTotaux = new QLabel(QStringLiteral("<b>Totaux</b>"), this);
    libTotaux->setFixedWidth(110);
    totaux->addWidget(libTotaux);
    totaux->addWidget(LblTotalBiens);
    totaux->addWidget(LblTotalServ);
    totaux->addWidget(LblTotal);
    totaux->addStretch();
    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DbgCA, 1);
    layout->addLayout(totaux);
    layout->addLayout(bas);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    // Sets the buttons for the starting row, before any move or click; with no month at all the
    // dataset is empty here.
    Navigation.Etat(cds_.get());
    resize(560, 460);
}

// Members are destroyed before the base class deletes the Qt children, so cds_ goes before ds_.
// Detaching first keeps the data source from pointing at a freed dataset.
TFrmResultatCA::~TFrmResultatCA() {
    ds_->SetDataSet(nullptr);
}
