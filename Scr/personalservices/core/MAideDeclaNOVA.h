#pragma once
#include <QString>
#include <array>

// The four figures of a month's activity declaration to NOVA, from the receipts of invoices and
// deposit invoices ("FA", "AC") dated in the month: the interveners of the documents cashed, the
// hours invoiced on them (a day 8 hours, a flat unit the article's hours; articles of nature
// 270, or without a nature, count none), the clients who paid and the amount cashed. A document
// cashed twice in a month counts its hours and interveners once in it.
struct ChiffresNOVA {
    int intervenants = 0;
    double heures = 0;
    int clients = 0;
    double chiffreAffaires = 0;
};

// The twelve months of a year (index 0: January), from grouped queries.
std::array<ChiffresNOVA, 12> ChiffresAnneeNOVA(int annee);

// The texts the window shows: counts and hours (rounded to the hour) "### ##0", the amount
// "### ##0.00", a zero as a lone hyphen.
QString TexteNombreNOVA(double valeur);
QString TexteMontantNOVA(double valeur);
