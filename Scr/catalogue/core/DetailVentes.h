#pragma once
#include <QString>

class TMdArticles;

// The sales of one article (its invoice and credit-note lines, CdsDetailVente of the module)
// with the five totals the sales-detail window shows.

struct TotauxDetailVentes {
    double quantite = 0;  // credit notes count negative
    double total = 0;     // the lines' net amounts, credit notes negative
    double prixMoyen = 0; // total / quantity to the cent; 0 when the quantity sold is 0
    int factures = 0;     // documents, not lines
    int avoirs = 0;
};

// Fills CdsDetailVente with the sales of that article, in date, number, type and line order,
// left on its first row; the totals of those rows.
TotauxDetailVentes ChargerDetailVentes(TMdArticles& md, const QString& code);
