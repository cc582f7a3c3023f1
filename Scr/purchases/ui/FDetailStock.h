#pragma once
#include "common/ui/Form.h"

#include <memory>

class QCategoryAxis;
class QChart;
class QChartView;
class QLineSeries;
class QPushButton;
class QTableView;
class TMdStock;
class TSDBText;
struct BoutonsNavigation;

// "Entrées / Sorties de stock pour le produit": the movements of the article of the stock list's
// row, newest first, with the chart of its level movement after movement; a manual movement is
// typed from here.
class TFrmDetailStock : public TForm {
    Q_OBJECT
public:
    TFrmDetailStock(TMdStock& md, QWidget* parent = nullptr);
    ~TFrmDetailStock() override;

    TSDBText* DBTArtCode = nullptr;
    TSDBText* DBTArtLib = nullptr;
    QTableView* DbgDetailStock = nullptr;
    QChartView* Graphique = nullptr;
    QPushButton* BtnNouveau = nullptr;
    QPushButton* BtnFermer = nullptr;

    // The chart's series, from the movements oldest first: one step per movement.
    QLineSeries* Serie() const { return serie_; }
    // Its axes: the movements' dates across, the levels up, both labelled.
    QCategoryAxis* AxeX() const;
    QCategoryAxis* AxeY() const;

    void BtnNouveauClick();
    void EtatNavigation();
    // The chart's points and its axes, read again from the movements.
    void RemplirGraphique();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ParametrerGraphique();
    TMdStock* md_;
    QChart* chart_ = nullptr;
    QLineSeries* serie_ = nullptr;
    std::unique_ptr<BoutonsNavigation> navigation_;
};
