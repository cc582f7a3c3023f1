#pragma once
#include <QDate>
#include <QString>

class TClientDataSet;

// The monthly statistics of all articles for the year of the current fiscal year: the yearly
// table `CdsArtVentesAnn`, one row per article sold, with per month the quantity, the amount and
// the average price, their totals and their monthly averages.

// The months the averages divide by: 12 when the fiscal year started in an earlier calendar
// year than `aujourdhui`, the current month's number when it started this year, 0 when it starts
// in a later year (no statistics then).
int MoisStatistiques(const QDate& debutExercice, const QDate& aujourdhui);

// Declares the yearly table's columns and creates it when it is not yet created (index
// "Article" on ART_CODE); empties it otherwise.
void PreparerVentesAnnuelles(TClientDataSet& cds);

// Fills the table from the rows of TMP_ARTICLES, by article code; `mois` > 0.
void RemplirVentesAnnuelles(TClientDataSet& cds, int mois);

// The whole run: fills ARTICLE_DETAIL for every article, then TMP_ARTICLES for the year of
// `debutExercice`, then the table. False, with the message shown, when the fiscal year starts
// after today.
bool CalculerVentesAnnuelles(TClientDataSet& cds, const QDate& debutExercice, const QDate& aujourdhui);

// The column of a month (1 to 12) for one of the three measures: "QTE", "MONTANT", "PANIER".
QString ColonneMois(int mois, const QString& mesure);
