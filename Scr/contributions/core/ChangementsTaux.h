#pragma once
#include <QDate>
#include <vector>

// The changes of the contribution rates during a year. A year's PERIODES row holds the rates of
// 1 January; when the regime changes a rate inside a year whose rates the user did not force, the
// company's rates from that day are a row of PERIODES_CHANGEMENT, written with the year's row and
// dropped when the user forces the year (typed rates then hold the whole year).

struct ChangementTaux {
    QDate effet;
    double biensCotis = 0;
    double servCotis = 0;
};

// The changes of a profile's rates during a year, in date order, each with both rates in force
// from its day; none for a code without profile, a year without change or without figures.
std::vector<ChangementTaux> ChangementsTauxAnnee(int activite, int annee, bool cipavPrinc);

// Replaces the year's changes in the database by those given (none: deletes them), on the
// principal connection, in the caller's transaction.
void EcrireChangementsTaux(int annee, const std::vector<ChangementTaux>& changements);
