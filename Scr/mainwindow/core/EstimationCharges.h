#pragma once
#include <QDate>
#include <QString>
#include <vector>

// The contributions owed over a span of the dashboard: recorded payments where a declaration
// period was paid, estimates from the turnover cashed otherwise, split along the declaration
// periods of the current fiscal year; the totals and the results written into CdsTablBord.

// A piece of a span and its amounts; paid when they come from a recorded payment.
struct TPeriodeCharges {
    QDate debut;
    QDate fin;
    double chargesSoc = 0;
    double impots = 0;
    double contForm = 0;
    double fraisChambre = 0;
    bool payee = false;
};

// Social contributions, income tax, training contribution and chamber fees, whole euros.
struct MontantsCharges {
    double chargesSoc = 0;
    double impots = 0;
    double contForm = 0;
    double fraisChambre = 0;
};

// The entity whose figures are shown: the main window's choice, "TOUTES" when none.
QString EntiteSelectionnee();

// The estimate over [debut, fin] from the seven contribution procedures: goods and services
// rounded apart to whole euros (halves to even), then added.
MontantsCharges CalculChargesEstimees(const QDate& fin, const QDate& debut);

// The declaration periods of the current fiscal year from its first one until the one that
// reaches e, never past the fiscal year's end (and never more than a year's worth of months).
std::vector<TPeriodeCharges> RechPeriodesRglt(const QDate& e);

// The span [s, e] cut along the periods, each piece with amounts 0 (the table of the dashboard).
std::vector<TPeriodeCharges> DecouperPeriodes(const std::vector<TPeriodeCharges>& periodes, const QDate& s,
                                              const QDate& e);

// Fills the pieces that meet [s, e]: the payment recorded for exactly their dates (unless one
// entity of several is shown), else the estimate over their part of the span.
void CalculMontantsCharges(std::vector<TPeriodeCharges>& pieces, const QDate& e, const QDate& s);

// Writes the contributions and the results into the dashboard row.
void MajTableauBordCharges(const MontantsCharges& m);

// The dashboard's contribution figures for a view ("M", "T", "A", "E", "P") and its span.
void CalculPeriodesCharges(const QString& vue, const QDate& s, const QDate& e);
