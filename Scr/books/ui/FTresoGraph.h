#pragma once
#include "books/core/MTreso.h"
#include "common/ui/Form.h"

class QLabel;
class QPushButton;
class QChartView;
class QLineSeries;

// "Graphe d'évolution de la trésorerie sur la période sélectionnée": the criteria ("Date de
// début", "Date de fin", "Poste de trésorerie", "Solde Minimum", "Solde Maximum") above the chart
// of the day-by-day balance of one post, or of every post with their sum ("Cumul"), drawn in
// stairs; "Fermer" and Escape close.
class TFrmTreso_Graph : public TForm {
    Q_OBJECT
public:
    TFrmTreso_Graph(const GraphTreso& graph, const QDate& debut, const QDate& fin, const QString& poste,
                    QWidget* parent = nullptr);
    QLabel* LblDateDu;
    QLabel* LblDateAu;
    QLabel* LblPoste;
    QLabel* LblSoldeMini;
    QLabel* LblSoldeMaxi;
    QChartView* DBTreso;
    QPushButton* BtnFermer;
    // The series drawn, in slot order.
    QList<QLineSeries*> Series;
};

// The colour of a series' slot (1: one post or the sum; 2 on: the posts); past slot 20 the colours
// start again at slot 2.
QColor CouleurSerieTreso(int slot);
// The points of a series in stairs: each day's balance held until the next day's.
QList<QPointF> PointsEscalier(const QList<PointTreso>& points);
