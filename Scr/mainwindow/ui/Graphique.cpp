// The result charts of the dashboard: the chart under the grid and its menu, the three small
// charts of the summary page comparing each point with the year before.
#include "common/core/UPaiCom1.h"
#include "common/ui/AxesGraphique.h"
#include "mainwindow/ui/FPrincipale.h"
#include "platform/os/Clock.h"
#include "settings/core/TParamGeneraux.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QMenu>
#include <QStackedBarSeries>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kCouleurs[] = {QColor(24, 90, 156), QColor(255, 137, 0), QColor(231, 18, 142),
                            QColor(224, 228, 27)};
const char* const kLegendes[] = {"C.A.", "Biens", "Services", "Dépenses"};

// The least heights at which the charts still draw every text whole (title, legend, axis title,
// the points' labels and their graduations), measured on the charts: below them the chart kit
// keeps a plot area of 50 pixels by shortening the axes' texts to "…". The page gives the charts
// what is left above them.
constexpr int kHauteurMiniResultat = 144;
constexpr int kHauteurMiniPetit = 170;

// The result chart (title of 14 points) has its legend at its right, where its width has room;
// the small charts have theirs under the plot.
QChartView* grVue(QWidget* parent, const char* nom, const QString& titre, int taille, const QColor& bord) {
    const bool resultat = taille > 9;
    auto* chart = new QChart;
    QFont f(QStringLiteral("Arial"), taille);
    f.setBold(true);
    chart->setTitleFont(f);
    chart->setTitle(titre);
    chart->legend()->setVisible(true);
    chart->legend()->setFont(QFont(QStringLiteral("Arial"), resultat ? 8 : 6));
    chart->legend()->setAlignment(resultat ? Qt::AlignRight : Qt::AlignBottom);
    chart->setMargins(QMargins(10, 10, 10, 4));
    chart->setBackgroundPen(QPen(bord));
    auto* vue = new QChartView(chart, parent);
    vue->setObjectName(QLatin1String(nom));
    vue->setRenderHint(QPainter::Antialiasing);
    vue->setMinimumHeight(resultat ? kHauteurMiniResultat : kHauteurMiniPetit);
    auto* lay = new QVBoxLayout(parent);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(vue);
    return vue;
}

QChart* grChart(QWidget* w) {
    return static_cast<QChartView*>(w)->chart();
}

void grAxes(QChart* chart, const QStringList& libelles, double maxi, double mini, const QString& legendeX) {
    AxesGraphique::De(chart)->Definir(libelles, mini, maxi, legendeX);
}

} // namespace

void TFrmPrincipale::construireGraphiques() {
    DBSuiviAnn = grVue(findChild<QWidget*>(QStringLiteral("PnlGraphique")), "DBSuiviAnn",
                       QStringLiteral("Chiffre d'affaire sur la période"), 14, Qt::black);
    const QColor gris(224, 224, 224);
    DbSuiviVentes = grVue(findChild<QWidget*>(QStringLiteral("AdvNbVentes")), "DbSuiviVentes",
                          QStringLiteral("Ventes (Période N / Période N-1)"), 9, gris);
    DbSuiviFactures = grVue(findChild<QWidget*>(QStringLiteral("AdvNbFactures")), "DbSuiviFactures",
                            QStringLiteral("Factures (Période N / Période N-1)"), 9, gris);
    DbSuiviPanierMoyen = grVue(findChild<QWidget*>(QStringLiteral("AdvPanier")), "DbSuiviPanierMoyen",
                               QStringLiteral("Panier Moyen (Période N / Période N-1)"), 9, gris);
    legendeXGraphique_ = QStringLiteral("Période");
    legendeXPetits_ = QStringLiteral("Période");

    PopupChart = new QMenu(this);
    PopupChart->setObjectName(QStringLiteral("PopupChart"));
    QAction* vue3d = PopupChart->addAction(QStringLiteral("Vue 3D"));
    vue3d->setObjectName(QStringLiteral("Vue3D1"));
    vue3d->setCheckable(true);
    connect(vue3d, &QAction::triggered, this, &TFrmPrincipale::Vue3D1Click);
    QMenu* types = PopupChart->addMenu(QStringLiteral("Type de graphique"));
    types->setObjectName(QStringLiteral("Typedegraphique1"));
    for (auto [nom, texte, code] :
         {std::tuple{"Histogramme1", "Barres", 11}, std::tuple{"Histogrammecumul1", "Barres cumulées", 5},
          std::tuple{"Histrogrammepourcentage1", "Histrogramme", 3}, std::tuple{"Lignes1", "Lignes", 1}}) {
        QAction* a = types->addAction(QString::fromUtf8(texte));
        a->setObjectName(QLatin1String(nom));
        connect(a, &QAction::triggered, this, [this, code] { TypeGraphiqueClick(code); });
    }
    QAction* cumuls = PopupChart->addAction(QStringLiteral("Résultats cumulés"));
    cumuls->setObjectName(QStringLiteral("Voirlescumuls1"));
    cumuls->setCheckable(true);
    connect(cumuls, &QAction::triggered, this, &TFrmPrincipale::Voirlescumuls1Click);
    QAction* excel = PopupChart->addAction(QStringLiteral("Exporter vers Excel"));
    excel->setObjectName(QStringLiteral("ExportersousExcel1"));
    excel->setEnabled(false);
    connect(PopupChart, &QMenu::aboutToShow, this, [this, vue3d, cumuls] {
        vue3d->setChecked(ParamGene->Graph3D());
        cumuls->setChecked(ParamGene->GraphCumul());
    });
    DBSuiviAnn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBSuiviAnn, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupChart->popup(DBSuiviAnn->mapToGlobal(p)); });
    dessinerGraphiques(QStringLiteral("Chiffre d'affaire sur la période"), legendeXGraphique_);
}

void TFrmPrincipale::GraphResultat(const QString& vue, const QDate& debut, const QDate& fin) {
    const QString format = QStringLiteral("dd/MM/yyyy");
    DecoupageGraphique d;
    QString titre;
    if (vue == QLatin1String("M")) {
        static const char* const mois[] = {"de janvier",   "de février", "de mars",     "d'avril",
                                           "de mai",       "de juin",    "de juillet",  "d'aout",
                                           "de septembre", "d'octobre",  "de novembre", "de décembre"};
        d = PointsMois(debut);
        titre = QStringLiteral("Evolution résultat sur le mois ") +
                QString::fromUtf8(mois[debut.month() - 1]) + QLatin1Char(' ') + QString::number(debut.year());
    } else if (vue == QLatin1String("T")) {
        static const char* const rangs[] = {"premier", "second", "troisième", "quatrième"};
        const int m0 = debut.month();
        d = PointsTrimestre(m0, debut.year());
        titre = (m0 - 1) % 3 == 0
                    ? QStringLiteral("Evolution résultat sur le ") + QString::fromUtf8(rangs[(m0 - 1) / 3]) +
                          QStringLiteral(" trimestre ") + QString::number(debut.year())
                    : titreGraphique_;
        legendeXPetits_ = QStringLiteral("Mois");
    } else if (vue == QLatin1String("A")) {
        const int annee = Clock::today().year();
        d = PointsAnnee(annee);
        titre = QStringLiteral("Evolution résultat sur l'année ") + QString::number(annee);
    } else if (vue == QLatin1String("P")) {
        d = PointsPeriode(debut, fin, false);
        titre = QStringLiteral("Evolution résultat sur la période du ") + debut.toString(format) +
                QStringLiteral(" au ") + fin.toString(format);
    } else if (vue == QLatin1String("E")) {
        d = PointsPeriode(WDtDebEx, WDtFinEx, true);
        titre = QStringLiteral("Evolution résultat sur l'exercice du ") + WDtDebEx.toString(format) +
                QStringLiteral(" au ") + WDtFinEx.toString(format);
    } else {
        return;
    }
    CdsSuiviAnn = CalculSuiviAnn(d, EdEntite->currentText().isEmpty() ? QStringLiteral("TOUTES")
                                                                      : EdEntite->currentText());
    dessinerGraphiques(titre, d.legendeX.isEmpty() ? legendeXGraphique_ : d.legendeX);
}

void TFrmPrincipale::dessinerGraphiques(const QString& titre, const QString& legendeX) {
    titreGraphique_ = titre;
    legendeXGraphique_ = legendeX;
    const bool cumul = ParamGene->GraphCumul();
    QStringList libelles, mois;
    for (const LigneSuiviAnn& l : CdsSuiviAnn) {
        libelles << l.moisAnnee;
        mois << l.mois;
    }

    // The result chart: four series of the chosen kind, drawn flat.
    QChart* chart = grChart(DBSuiviAnn);
    chart->removeAllSeries();
    chart->setTitle(titre);
    double maxi = 0, mini = 0;
    const auto valeur = [cumul](const LigneSuiviAnn& l, int k) {
        switch (k) {
        case 0:
            return cumul ? l.cumMntCa : l.mntCa;
        case 1:
            return cumul ? l.cumMntTotBiensR : l.mntTotBiensR;
        case 2:
            return cumul ? l.cumMntTotServR : l.mntTotServR;
        default:
            return cumul ? l.cumMntTotAchat : l.mntTotAchat;
        }
    };
    const int type = ParamGene->ChartType();
    if (type == 1) {
        for (int k = 0; k < 4; ++k) {
            auto* s = new QLineSeries;
            s->setName(QString::fromUtf8(kLegendes[k]));
            s->setPen(QPen(kCouleurs[k], 2));
            for (int i = 0; i < int(CdsSuiviAnn.size()); ++i) {
                const double v = valeur(CdsSuiviAnn[size_t(i)], k);
                s->append(i, v);
                maxi = std::max(maxi, v);
                mini = std::min(mini, v);
            }
            chart->addSeries(s);
        }
    } else {
        QAbstractBarSeries* barres = nullptr;
        if (type == 11)
            barres = new QStackedBarSeries;
        else
            barres = new QBarSeries;
        if (type == 5)
            barres->setBarWidth(1.0);
        std::vector<double> pile(CdsSuiviAnn.size(), 0);
        for (int k = 0; k < 4; ++k) {
            auto* set = new QBarSet(QString::fromUtf8(kLegendes[k]));
            set->setColor(kCouleurs[k]);
            for (size_t i = 0; i < CdsSuiviAnn.size(); ++i) {
                const double v = valeur(CdsSuiviAnn[i], k);
                *set << v;
                pile[i] += type == 11 ? std::max(v, 0.0) : 0;
                maxi = std::max(maxi, type == 11 ? pile[i] : v);
                mini = std::min(mini, v);
            }
            barres->append(set);
        }
        chart->addSeries(barres);
    }
    grAxes(chart, libelles, maxi, mini, legendeX);

    // The small charts: the point against the same dates a year earlier.
    const auto petit = [&](QWidget* vue, auto courant, auto precedent) {
        QChart* c = grChart(vue);
        c->removeAllSeries();
        auto* n = new QLineSeries;
        n->setName(QStringLiteral("Période en cours"));
        n->setPen(QPen(QColor(24, 90, 156), 2));
        auto* n1 = new QLineSeries;
        n1->setName(QStringLiteral("Période précédente"));
        n1->setPen(QPen(QColor(231, 18, 142), 2));
        double m = 0, mi = 0;
        for (int i = 0; i < int(CdsSuiviAnn.size()); ++i) {
            const double a = courant(CdsSuiviAnn[size_t(i)]), b = precedent(CdsSuiviAnn[size_t(i)]);
            n->append(i, a);
            n1->append(i, b);
            m = std::max({m, a, b});
            mi = std::min({mi, a, b});
        }
        c->addSeries(n);
        c->addSeries(n1);
        grAxes(c, mois, m, mi, legendeXPetits_);
    };
    petit(
        DbSuiviVentes, [](const LigneSuiviAnn& l) { return l.mntCa; },
        [](const LigneSuiviAnn& l) { return l.mntCaMoins1; });
    petit(
        DbSuiviFactures, [](const LigneSuiviAnn& l) { return double(l.factures); },
        [](const LigneSuiviAnn& l) { return double(l.facturesMoins1); });
    petit(
        DbSuiviPanierMoyen, [](const LigneSuiviAnn& l) { return l.panierMoyen; },
        [](const LigneSuiviAnn& l) { return l.panierMoyenMoins1; });
}

void TFrmPrincipale::Vue3D1Click() {
    // Kept for the next start; the charts are drawn flat.
    ParamGene->SetGraph3D(!ParamGene->Graph3D());
    dessinerGraphiques(titreGraphique_, legendeXGraphique_);
}

void TFrmPrincipale::TypeGraphiqueClick(int code) {
    ParamGene->SetChartType(quint8(code));
    dessinerGraphiques(titreGraphique_, legendeXGraphique_);
}

void TFrmPrincipale::Voirlescumuls1Click() {
    ParamGene->SetGraphCumul(!ParamGene->GraphCumul());
    dessinerGraphiques(QStringLiteral("Evolution résultat sur l'année"), QStringLiteral("Mois/Année"));
}
