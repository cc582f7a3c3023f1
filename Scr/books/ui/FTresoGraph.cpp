/*
 * Shows treasury balances over a period as a stepped line chart, under a box that recalls the
 * criteria and the lowest and highest balance. The constructor does all the work from a GraphTreso
 * computed beforehand: each of its series goes through PointsEscalier for its points and
 * CouleurSerieTreso for its colour. Points and date axis share one unit, milliseconds since the
 * epoch at local midnight, which keeps the lines in step with the axis bounds.
 */
#include "books/ui/FTresoGraph.h"

#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "platform/core/NumberPicture.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPalette>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
const QString kFormatSoldeGraph = QStringLiteral("### ##0.00;-### ##0.00;0.00");
const QString kJourGraph = QStringLiteral("dd/MM/yyyy");

qreal tgInstant(const QDate& d) {
    return qreal(QDateTime(d, QTime(0, 0)).toMSecsSinceEpoch());
}
} // namespace

// Total for any int: below 1 gives slot 1, and past 20 the 19 colours of slots 2 to 20 repeat, so
// slot 1 keeps its colour to itself. Slot 21 gives 2 + 19 % 19 = 2, slot 39 gives 2 + 37 % 19 =
// 20, slot 40 gives 2 again.
QColor CouleurSerieTreso(int slot) {
    static const char* const kCouleurs[] = {"#185A9C", "#E7128E", "#FF0000", "#EE9515", "#FBE694",
                                            "#000000", "#00FFFF", "#00FF00", "#FF00FF", "#808000",
                                            nullptr,   "#800080", "#008080", "#7DA5E0", "#4B4B6F",
                                            "#FE803E", "#FDFAFF", "#8592B5", "#0A246A", "#947C7C"};
    if (slot < 1)
        slot = 1;
    if (slot > 20)
        slot = 2 + (slot - 2) % 19;
    const char* c = kCouleurs[slot - 1];
    // Slot 11: the colour of active window captions.
    return c ? QColor(QString::fromLatin1(c)) : QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

// Before each new balance it adds a point at the new date with the old balance, which makes the
// line run flat and then jump. Balances of 100 on day 1 and 150 on day 3 give (1, 100), (3, 100),
// (3, 150). So n points become 2n - 1, and an empty list stays empty. The input must be in date
// order.
QList<QPointF> PointsEscalier(const QList<PointTreso>& points) {
    QList<QPointF> p;
    for (int i = 0; i < points.size(); ++i) {
        if (i > 0)
            p << QPointF(tgInstant(points[i].date), points[i - 1].solde);
        p << QPointF(tgInstant(points[i].date), points[i].solde);
    }
    return p;
}

TFrmTreso_Graph::TFrmTreso_Graph(const GraphTreso& graph, const QDate& debut, const QDate& fin,
                                 const QString& poste, QWidget* parent)
    : TForm(parent) {
    setObjectName(QStringLiteral("FrmTreso_Graph"));
    setWindowTitle(QStringLiteral("Graphe d'évolution de la trésorerie sur la période sélectionnée"));
    EchapFerme(Fermeture::Reject);
    const auto valeur = [this](const char* nom, const QString& texte) {
        auto* l = new QLabel(texte, this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setStyleSheet(QStringLiteral("QLabel { color: #185A9C; font-weight: bold; }"));
        return l;
    };
    LblDateDu = valeur("LblDateDu", debut.toString(kJourGraph));
    LblDateAu = valeur("LblDateAu", fin.toString(kJourGraph));
    LblPoste = valeur("LblPoste", poste);
    LblSoldeMini = valeur("LblSoldeMini", core::formatFloat(kFormatSoldeGraph, graph.mini));
    LblSoldeMaxi = valeur("LblSoldeMaxi", core::formatFloat(kFormatSoldeGraph, graph.maxi));
    auto* criteres = new QGroupBox(QStringLiteral("Critères "), this);
    criteres->setObjectName(QStringLiteral("GbCriteres"));
    auto* g = new QGridLayout(criteres);
    g->addWidget(new QLabel(QStringLiteral("Date de début"), criteres), 0, 0);
    g->addWidget(LblDateDu, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Date de fin"), criteres), 1, 0);
    g->addWidget(LblDateAu, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Poste de trésorerie"), criteres), 0, 2);
    g->addWidget(LblPoste, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Solde Minimum"), criteres), 0, 4);
    g->addWidget(LblSoldeMini, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Solde Maximum"), criteres), 1, 4);
    g->addWidget(LblSoldeMaxi, 1, 5);
    g->setColumnStretch(3, 1);

    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Evolution de la trésorerie sur la période"));
    chart->setBackgroundBrush(Qt::white);
    chart->setDropShadowEnabled(false);
    QFont titre = chart->titleFont();
    titre.setPointSize(13);
    titre.setBold(true);
    chart->setTitleFont(titre);
    chart->setTitleBrush(QColor(0x18, 0x5A, 0x9C));
    auto* axeX = new QDateTimeAxis;
    axeX->setFormat(QStringLiteral("dd/MM/yyyy"));
    // A one-day period would give the axis a zero width, so its end is moved on by a day; the
    // label above still shows the real end date.
    axeX->setRange(QDateTime(debut, QTime(0, 0)), QDateTime(fin == debut ? fin.addDays(1) : fin, QTime(0, 0)));
    auto* axeY = new QValueAxis;
    axeY->setLabelFormat(QStringLiteral("%.0f"));
    // Leaves 5 % of the spread above and below, and at least 1 so that a constant balance still
    // has a range. From 0 to 1000 the axis runs from -50 to 1050; a steady 200 gives 199 to 201.
    const double marge = std::max(1.0, (graph.maxi - graph.mini) * 0.05);
    axeY->setRange(graph.mini - marge, graph.maxi + marge);
    chart->addAxis(axeX, Qt::AlignBottom);
    chart->addAxis(axeY, Qt::AlignLeft);
    int slot = 1;
    for (const SerieTreso& s : graph.series) {
        auto* serie = new QLineSeries;
        serie->setName(s.titre);
        serie->append(PointsEscalier(s.points));
        QPen pen(CouleurSerieTreso(slot++));
        pen.setWidth(2);
        serie->setPen(pen);
        // The series and both axes must belong to the chart before attachAxis is called. The chart
        // then owns the series, so the pointers kept in Series must not be deleted by hand.
        chart->addSeries(serie);
        serie->attachAxis(axeX);
        serie->attachAxis(axeY);
        Series << serie;
    }
    // A single series needs no legend, as the post is already named in the criteria.
    chart->legend()->setVisible(graph.series.size() > 1);
    chart->legend()->setAlignment(Qt::AlignRight);
    DBTreso = new QChartView(chart, this);
    DBTreso->setObjectName(QStringLiteral("DBTreso"));
    DBTreso->setRenderHint(QPainter::Antialiasing);
    DBTreso->setMinimumSize(600, 320);

    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).bulle(QStringLiteral("Fermer la fenêtre")).taille(100, 34);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, 0xA6A6A6);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(criteres);
    layout->addWidget(DBTreso, 1);
    layout->addLayout(bas);
    resize(1000, 620);
}
