#pragma once
#include <QDate>
#include <QList>
#include <QString>

// The schedule of deposit invoices that splits the amount of a contract's term over its billing
// periods: a pure rule of the two periodicity codes ("01" day … "08" year), the amount and the
// first deposit's date.

struct AcomptePrevu {
    QDate date;
    double montant = 0;
};

// How many deposits a contract period of the code contrat billed every facturation holds from the
// date debut; 0 for a pair that makes no schedule (equal codes, a billing period longer than the
// contract's, a yearly billing, an unknown code). Over a contract period of months, days and weeks
// are the dates debut + k periods that fall before the same date one contract period later
// (15 January, monthly: 31 days, 5 weeks); fortnights are two a month.
int NombreAcomptes(const QString& contrat, const QString& facturation, const QDate& debut);

// The date of the deposit i (0 the first) of a schedule billed every facturation from debut: the
// months always counted from debut (31/01, 29/02, 31/03), never from the previous deposit.
QDate DateAcompte(const QString& facturation, const QDate& debut, int i);

// The deposits of the schedule: every one but the last of the amount divided by their count,
// rounded to the cent, the last one of what remains (100.00 in 3: 33.33, 33.33, 33.34). Empty
// when the pair makes no schedule or the amount is not above 0.
QList<AcomptePrevu> PlanAcomptes(const QString& contrat, const QString& facturation, double montant,
                                 const QDate& debut);
