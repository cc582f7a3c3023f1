#pragma once
#include "printing/ui/FEListe.h"

class QWidget;

// "STOCK": the stock list's rows in its current search, with the value of the whole stock read
// again when it prints. A4 landscape, titled "Stock".
class TFrmEStock : public TFrmEListe {
    Q_OBJECT
public:
    TFrmEStock(QObject* owner, bool noirEtBlanc, TDataSet& stock);
    rpt::Report* QrStock;

protected:
    TFrmEStock(QObject* owner, bool noirEtBlanc, TDataSet& stock, bool pdf);
    void remplir() override;
};

// The same report for its PDF.
class TFrmEStockPDF : public TFrmEStock {
    Q_OBJECT
public:
    TFrmEStockPDF(QObject* owner, bool noirEtBlanc, TDataSet& stock);
};

// The print choice, then the stock report printed or previewed under its code (ST); the list
// stays as it is until it returns.
void EditerStock(QWidget* parent, TDataSet& stock);
// Registers the PDF of the stock report.
void InstallerEtatStock();
