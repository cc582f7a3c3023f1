#pragma once
#include <QDate>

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
QDate AdditionJoursDate(int nbJours, const QDate& d);
int NbreMoisEntre2Dates(const QDate& debut, const QDate& fin);

// The planner's and the companion's helpers.

// The duration from debut to fin, both in seconds of the day, in hours: whole hours plus whole
// minutes / 60, the seconds dropped (5459 s gives 1.5); negative when fin comes first, each part
// truncated toward zero.
double Duree(int debut, int fin);
