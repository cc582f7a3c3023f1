#pragma once
#include "printing/ui/FEListe.h"

// "LISTE DES ARTICLES/PRESTATIONS": every article with each of its tariffs, one row per article
// and tariff (the article module's TblArticlesEdition, opened by its caller on the articles
// chosen). A4 landscape, report QrEArticles, titled "Articles".
class TFrmEArticles_Tous : public TFrmEListe {
    Q_OBJECT
public:
    TFrmEArticles_Tous(QObject* owner, bool noirEtBlanc, TDataSet& articles);
    rpt::Report* QrEArticles;

protected:
    TFrmEArticles_Tous(QObject* owner, bool noirEtBlanc, TDataSet& articles, bool pdf);
};

// The same list for its PDF.
class TFrmEArticles_TousPDF : public TFrmEArticles_Tous {
    Q_OBJECT
public:
    TFrmEArticles_TousPDF(QObject* owner, bool noirEtBlanc, TDataSet& articles);
};
