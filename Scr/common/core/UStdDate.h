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
// The day a list's default period ends on: the given day (today) when it lies within the fiscal
// year worked on, or when none is set; otherwise the year's last day, so that a user working on
// an earlier (or later) open year finds its documents at once.
QDate JourDansExercice(const QDate& jour, const QDate& debutExercice, const QDate& finExercice);
QDate AdditionJoursDate(int nbJours, const QDate& d);
int NbreMoisEntre2Dates(const QDate& debut, const QDate& fin);
