#pragma once
#include "common/ui/Form.h"

#include <memory>

class QChart;
class QChartView;
class QLineSeries;
class QPushButton;
class QTableView;
class QValueAxis;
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
    QValueAxis* AxeY() const { return axeY_; }

    void BtnNouveauClick();
    void EtatNavigation();
    // The chart's points and its vertical range, read again from the movements.
    void RemplirGraphique();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ParametrerGraphique();
    TMdStock* md_;
    QChart* chart_ = nullptr;
    QLineSeries* serie_ = nullptr;
    QValueAxis* axeX_ = nullptr;
    QValueAxis* axeY_ = nullptr;
    std::unique_ptr<BoutonsNavigation> navigation_;
};
