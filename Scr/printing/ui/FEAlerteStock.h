#pragma once
#include "printing/ui/FEListe.h"

// "LISTE DES ARTICLES A COMMANDER (STOCK EN ALERTE)": one row per article to reorder (the central
// module's QrAlerteStock, or its twin restricted to one supplier), with its stock, its alert
// limit and the sums of its entries and exits. A4 landscape, report QrEStock, titled
// "Alertes Stock".
class TFrmEAlerteStock : public TFrmEListe {
    Q_OBJECT
public:
    TFrmEAlerteStock(QObject* owner, bool noirEtBlanc, TDataSet& articles);
    rpt::Report* QrEStock;

protected:
    TFrmEAlerteStock(QObject* owner, bool noirEtBlanc, TDataSet& articles, bool pdf);
};

// The same report for its PDF (its footer a little taller).
class TFrmEAlerteStockPDF : public TFrmEAlerteStock {
    Q_OBJECT
public:
    TFrmEAlerteStockPDF(QObject* owner, bool noirEtBlanc, TDataSet& articles);
};
