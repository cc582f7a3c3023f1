#pragma once
#include <QDate>
#include <QDateTime>

// Calendar routines on dates (the time of day is ignored). Months 1..12, weekdays
// Monday = 1 … Sunday = 7.

QDate DateMoisSuivant(const QDate& d);
int Annee(const QDate& d);
int Mois(const QDate& d);
int JourSemaine(const QDate& d);
int NumeroSemaine(const QDate& d);
int NbreSemainesEntre2Dates(const QDate& debut, const QDate& fin);
int NbrJoursDansMois(int mois, int annee);
int NbreJoursEntre2Dates(const QDate& debut, const QDate& fin);
bool AnneeBissextile(int annee);
QDate AdditionMoisDate(int nbMois, const QDate& d);
QDate SoustractionMoisDate(int nbMois, const QDate& d);
// The day a list's default period ends on: the given day (today) when it lies within the fiscal
// year worked on, or when none is set; otherwise the year's last day, so that a user working on
// an earlier (or later) open year finds its documents at once.
QDate JourDansExercice(const QDate& jour, const QDate& debutExercice, const QDate& finExercice);
QDate AdditionJoursDate(int nbJours, const QDate& d);
int NbreMoisEntre2Dates(const QDate& debut, const QDate& fin);

// The planner's and the companion's helpers.

// The duration from debut to fin, both in seconds of the day, in hours: whole hours plus whole
// minutes / 60, the seconds dropped (5459 s gives 1.5); negative when fin comes first, each part
// truncated toward zero.
double Duree(int debut, int fin);
// The later of two moments, the first when they are equal; min2Dates the earlier.
QDateTime max2Dates(const QDateTime& date1, const QDateTime& date2);
QDateTime min2Dates(const QDateTime& date1, const QDateTime& date2);
// The rank of the date's weekday in its month: the third Tuesday of a month gives 3.
int SemaineduJourDansleMois(const QDate& d);
// The Monday and the Sunday of the moment's week, at the same time of day.
QDateTime DatePremierJourSemaine(const QDateTime& d);
QDateTime DateDernierJourSemaine(const QDateTime& d);
// The first and last days of week ss of year aaaa, week 1 being the one holding 4 January (its
// Monday may fall in the year before). False, and the dates left alone, for a week outside 1..53
// or a week 53 the year does not have.
bool NumeroSemaineInverse(int ss, int aaaa, QDate& debut, QDate& fin);
