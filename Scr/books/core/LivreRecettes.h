#pragma once
#include <QDate>
#include <QString>

class TDataSet;
class TSQuery;

// The revenue book of a date range: the receipts of RECETTE but the internal "GAINSDIV" and
// "PERTE", and, as negative rows, the credit notes of the expense book (ACHAT, type "AVOIR")
// that are not refunds, or are refunds of deposits. One builder for the revenue book window, the
// printed book and the period closing.
struct FiltreLivreRecettes {
    QDate debut;
    QDate fin; // included, whatever the hour of a row on that day
    QString entite = QStringLiteral("TOUTES");
    QString recherche; // client names starting with it (any case); blank: every row
    bool horsDebours = false;
};

// The row's amount: the receipt's, or minus the credit note's.
inline const QString kChampSomme = QStringLiteral("SUM");
// The picture of the book's amounts and totals.
inline const QString kFormatMontantLivre = QStringLiteral("### ##0.00;-### ##0.00;0.00");

// The query's text for this filter; the values go in as parameters (PreparerLivreRecettes).
QString SqlLivreRecettes(const FiltreLivreRecettes& filtre);
// Sets the query's text and binds the range, the entity and the search; the query is left closed.
void PreparerLivreRecettes(TSQuery& requete, const FiltreLivreRecettes& filtre);

// The initial turnover of the range's months for that entity ("TOUTES": every entity's):
// goods + services of CALCUL_CA_INIT.
double MontantInitialLivre(const QDate& debut, const QDate& fin, const QString& entite);
// The sum of the rows' amounts, the dataset left on its first row.
double SommeLivre(TDataSet& livre);
