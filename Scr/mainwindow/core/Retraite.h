#pragma once
#include <QString>

class QDate;

// The pension quarters that the turnover cashed in a year validates, against the thresholds of
// table RETRAITE for the year and the company's main activity.

// The turnover a year (or the part of it from debut to fin) counts: paid invoices, deposits and
// partial payments, payments not allocated and initial turnover, less refunded credit notes,
// to 2 decimals. "Ma retraite" and the home page count the same.
double CaRetraite(const QDate& debut, const QDate& fin);

// The quarters, 0 to 4, that a turnover validates against the four thresholds.
int TrimestresAcquis(double ca, double val1, double val2, double val3, double val4);

// "0" to "4" for the year; "Non calculé" without a main activity or without thresholds for the
// year and activity: thresholds of 0 would announce four quarters on no turnover at all, for
// every year whose thresholds are not yet published.
QString CalculTrimestresRetraite(int annee);

// The quarters of the years from the start month and year to the end day, month and year, as
// text; a year without thresholds counts none, and every year without: "Non calculé".
QString CalculTrimestresRetraitePeriode(int moisDebut, int anneeDebut, int jourFin, int moisFin,
                                        int anneeFin);

// The turnover still missing for four quarters ("Ma retraite"): 0 once reached.
double MontantManquantRetraite(double ca, double val4);
