#include "purchases/ui/FDetailStock.h"

#include "common/core/AccesChamps.h"
#include "common/ui/AxesGraphique.h"
#include "common/ui/Bouton.h"
#include "common/ui/Navigation.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "platform/data/Query.h"
#include "platform/ui/DataAware.h"
#include "purchases/core/MStock.h"
#include "purchases/ui/ChampsAchats.h"
#include "purchases/ui/FSaisieStock.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

using namespace ChampsAchats;

TFrmDetailStock::TFrmDetailStock(TMdStock& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmDetailStock"));
    setWindowTitle(QStringLiteral("Entrées / Sorties de stock pour le produit"));
    EchapFerme(Fermeture::Reject);
    QWidget* p = this;
    DBTArtCode = new TSDBText(p);
    DBTArtCode->setObjectName(QStringLiteral("DBTArtCode"));
    DBTArtCode->SetDataField(md_->DsStock, QStringLiteral("ART_CODE"));
    DBTArtLib = new TSDBText(p);
    DBTArtLib->setObjectName(QStringLiteral("DBTArtLib"));
    DBTArtLib->SetDataField(md_->DsStock, QStringLiteral("ART_LIBCOURT"));
    for (TSDBText* t : {DBTArtCode, DBTArtLib})
        t->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    DbgDetailStock = CreerGrille(p, "DbgDetailStock", md_->DsDetailStock,
                                 {{QStringLiteral("TYPE_STOCK"), QStringLiteral("Entrée / Sortie"), {}, 100},
                                  {QStringLiteral("STOCK_QTE"), QStringLiteral("Quantité"), {}, 80},
                                  {QStringLiteral("SUIVI_STOCK"), QStringLiteral("Cumul"), {}, 80},
                                  {QStringLiteral("PRIX_UNIT"), QStringLiteral("P.U."), {}, 80},
                                  {QStringLiteral("TYPE_MAJ"), QStringLiteral("Provenance"), {}, 130},
                                  {QStringLiteral("DF_NUM"), QStringLiteral("N° Bdc/Fact."), {}, 110},
                                  {QStringLiteral("DATE_MAJ"), QStringLiteral("Date"), {}, 140}});
    connect(DbgDetailStock, &QTableView::clicked, this, [this] { EtatNavigation(); });
    ParametrerGraphique();

    BtnNouveau = Bouton(p, "BtnNouveau", QStringLiteral("Saisir le stock")).minimum(150, 34).gris();
    BtnFermer = Bouton(p, "BtnFermer", QStringLiteral("Fermer")).minimum(110, 34).gris();
    RelierGarde(BtnNouveau, &QPushButton::clicked, this, &TFrmDetailStock::BtnNouveauClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    navigation_ = std::make_unique<BoutonsNavigation>(BoutonsNavigation::Creer(
        p, md_->TblDetailStock, [this] { EtatNavigation(); }, nav));

    auto* entete = new QHBoxLayout;
    entete->addWidget(new QLabel(QStringLiteral("Produit :"), p));
    entete->addWidget(DBTArtCode);
    entete->addWidget(DBTArtLib, 1);
    auto* centre = new QHBoxLayout;
    centre->addWidget(DbgDetailStock, 3);
    centre->addWidget(Graphique, 2);
    auto* bas = new QHBoxLayout;
    navigation_->AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnNouveau);
    bas->addWidget(BtnFermer);
    auto* v = new QVBoxLayout(p);
    v->addLayout(entete);
    v->addLayout(centre, 1);
    v->addLayout(bas);
    resize(1280, 600);
    Tabulation({DbgDetailStock, BtnNouveau, BtnFermer});
}

TFrmDetailStock::~TFrmDetailStock() = default;

void TFrmDetailStock::ParametrerGraphique() {
    chart_ = new QChart;
    chart_->setTitle(QStringLiteral("Evolution du stock"));
    QFont titre = chart_->titleFont();
    titre.setPointSize(14);
    titre.setBold(true);
    chart_->setTitleFont(titre);
    chart_->legend()->setVisible(true);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setMargins(QMargins(10, 10, 10, 0));
    serie_ = new QLineSeries(chart_);
    serie_->setName(QStringLiteral("Stock"));
    serie_->setColor(QColor(0x18, 0x5A, 0x9C));
    serie_->setPointLabelsVisible(false);
    chart_->addSeries(serie_);
    // The dates of the movements across and the levels up, read as on the dashboard's charts.
    AxesGraphique::De(chart_)->Definir({}, 0, 0, QString());
    Graphique = new QChartView(chart_, this);
    Graphique->setObjectName(QStringLiteral("Graphique"));
    Graphique->setRenderHint(QPainter::Antialiasing);
    Graphique->setMinimumWidth(360);
}

QCategoryAxis* TFrmDetailStock::AxeX() const {
    return AxesGraphique::De(chart_)->AxeX();
}

QCategoryAxis* TFrmDetailStock::AxeY() const {
    return AxesGraphique::De(chart_)->AxeY();
}

void TFrmDetailStock::RemplirGraphique() {
    QList<QPointF> points;
    QStringList dates;
    double bas = 0, haut = 0;
    TDataSet& c = *md_->TblDetailStock_Chart;
    if (c.Active()) {
        const qsizetype n = c.RecordCount();
        int rang = 0;
        for (c.First(); !c.Eof(); c.Next(), ++rang) {
            const double niveau = c.FieldByName(QStringLiteral("SUIVI_STOCK")).AsFloat();
            // A step: the level holds until the next movement, the last one to the axis' end.
            points << QPointF(rang, niveau) << QPointF(rang + 1 < n ? rang + 1 : rang + 0.5, niveau);
            dates << c.FieldByName(QStringLiteral("DATE_MAJ"))
                         .AsDateTime()
                         .date()
                         .toString(QStringLiteral("dd/MM/yy"));
            bas = std::min(bas, niveau);
            haut = std::max(haut, niveau);
        }
    }
    serie_->replace(points);
    AxesGraphique::De(chart_)->Definir(dates, bas, haut, QString());
}

void TFrmDetailStock::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (e->spontaneous())
        return;
    DataAware::Guarded([this] {
        md_->OuvrirDetail();
        RemplirGraphique();
    });
    EtatNavigation();
    AfficherHint(*this, Bulles());
    DbgDetailStock->setFocus();
}

void TFrmDetailStock::EtatNavigation() {
    navigation_->Etat(md_->TblDetailStock);
}

void TFrmDetailStock::BtnNouveauClick() {
    md_->NouveauMouvement();
    SaisirMouvementStock(*md_, this);
    md_->OuvrirDetail();
    RemplirGraphique();
    EtatNavigation();
}
