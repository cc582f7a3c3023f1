#pragma once
#include "printing/ui/FEListe.h"

class TMdArticles;
class TSQuery;

// "FICHE ARTICLE": the card of the article current in the article module (its TblArticles), then
// one row per tariff of its tariff list (TblArtTarif, opened by the caller for that article). The
// card prints the supplier, the eco-participation and the stock management of goods, with the
// stock table of an article whose stock is followed and has moved; a service prints none of
// them. A4 landscape, report QrEArticles, titled "Articles".
class TFrmEArticles : public TFrmEListe {
    Q_OBJECT
public:
    TFrmEArticles(QObject* owner, bool noirEtBlanc, TMdArticles& articles);
    ~TFrmEArticles() override;
    rpt::Report* QrEArticles;
    // The stock movements' totals of the article (one row; none when the article never moved).
    TSQuery* TblStock;

protected:
    TFrmEArticles(QObject* owner, bool noirEtBlanc, TMdArticles& articles, bool pdf);
    void remplir() override; // QrEArticlesBeforePrint

private:
    TMdArticles* md_;
    TSQuery* qrFournisseur_;
    std::unique_ptr<rpt::DataSetRowSource> article_;
};

// The same card for its PDF: its values a little to the left, its design captions kept.
class TFrmEArticlesPDF : public TFrmEArticles {
    Q_OBJECT
public:
    TFrmEArticlesPDF(QObject* owner, bool noirEtBlanc, TMdArticles& articles);
};
