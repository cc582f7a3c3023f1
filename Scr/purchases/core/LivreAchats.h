#pragma once
#include <QDate>
#include <QString>

class TDataSet;
class TSQuery;

// The expenses of a date range: the list of the expenses window (the expenses of ACHAT but the
// credit notes, and the receipts recorded under an expense type, negated), the purchase book
// printed from the window, the menu and the fiscal periods, and the expense statistics. One
// builder for each, the values always bound as parameters.
struct FiltreDepenses {
    QDate debut;
    QDate fin; // included, whatever the hour of a row on that day
    // "TOUTES": every row; the company's name: its rows and those without entity; else that
    // entity's rows.
    QString entite = QStringLiteral("TOUTES");
    QString recherche; // the list: names containing it; the book: names starting with it (any case)
};

// The picture of the expenses' amounts and totals.
inline const QString kFormatMontantDepense = QStringLiteral("### ##0.00;-### ##0.00;0.00");
// The row's origin in the list: an expense ("A") or a receipt under an expense type ("R").
inline const QString kChampOrigine = QStringLiteral("ORIGINE");
// The name of the supplier or client of a list row.
inline const QString kChampTiers = QStringLiteral("TIERS");

// The list of the expenses window; the query is left closed.
QString SqlDepenses(const FiltreDepenses& filtre);
void PreparerDepenses(TSQuery& requete, const FiltreDepenses& filtre);
// A receipt row of the list: shown, never changed from the expenses window.
bool LigneRecette(const TDataSet& ds);

// The purchase book (QrAchats): every expense of the range but the credit notes, with its
// supplier's name and its payment mode's label (the mode's code when it has none in
// TYPE_PAIEMENT), by date then number.
QString SqlLivreAchats(const FiltreDepenses& filtre);
void PreparerLivreAchats(TSQuery& requete, const FiltreDepenses& filtre);

// The initial expenses of the range's months for that entity ("TOUTES": every entity's).
double MontantInitialDepenses(const QDate& debut, const QDate& fin, const QString& entite);
// The sum of AC_MONTANT over the rows, the dataset left on its first row.
double SommeDepenses(TDataSet& ds);

// The expense statistics: every expense of every fiscal year but the credit notes and the
// refunds, of one type and one supplier when given (empty: all), by fiscal year, type and
// supplier ("0000000" / "Non précisé" without supplier), then date and amount.
struct FiltreStatAchats {
    QString type;        // CODE_TYP_DEP, empty for "Tous"
    QString fournisseur; // FOU_CODE, empty for "Tous"
};
void PreparerStatAchats(TSQuery& requete, const FiltreStatAchats& filtre);
// The initial expenses the statistics add: those of every fiscal year, when neither a type nor
// a supplier is chosen (an initial amount has neither), else 0.
double MontantInitialStatAchats(const FiltreStatAchats& filtre);
