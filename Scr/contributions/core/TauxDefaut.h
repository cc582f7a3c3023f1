#pragma once
#include "common/core/ServicesCotisations.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// The default rates of an activity profile, as the profile refresh writes them: the columns of
// a yearly PERIODES row, the training-contribution rate of a year, and the chamber-fee rates.
// The figures come from the yearly figures (ChiffresAnnuels.h).

// One column to write and its value; a null value clears the column.
struct EcritureColonne {
    QString colonne;
    QVariant valeur;
};
using EcrituresLigne = std::vector<EcritureColonne>;

// The overseas rate periods of the company (CALCUL_DATE_DOM).
struct DatesDom {
    QDateTime date1, date2, date3;
};

// The rate group of a profile code (1 to 15); 0 for a code without one.
int GroupeTaux(int activite);

// The columns of the PERIODES row of a year for a profile: contribution and income-tax rates,
// exempt months and quarters, the eight rates of the two periods, the overseas dates and the
// overseas three-period rates. A column the year has no figure for is left out (the row keeps
// its value); nothing for a code without group. The chamber fees and VALEUR_CA are the refresh's.
EcrituresLigne TauxDefautPeriode(int activite, int annee, bool cipavPrinc, const DatesDom& dates);

// The training-contribution rate of a year for the company; none when the row keeps its rate.
std::optional<double> TauxFormationAnnee(int annee, const ProfilCotisations& profil);

// The chamber-fee rates of a profile when the fee applies (Alsace first, then Moselle, and for the
// codes with both registers the registered rate over both), and how its years are decided.
struct TauxFraisChambre {
    enum class Regle {
        Aucune,    // never due: 0 every year, no question
        SansAnnee, // due from 2015 whenever the turnover question says so
        Annuelle,  // the same, and never in the start year once turnover is recorded for it
    };
    Regle regle = Regle::Aucune;
    double biens = 0;
    double services = 0;
};
TauxFraisChambre FraisChambreDefaut(const ProfilCotisations& profil);

// The first year chamber fees are due by micro-entrepreneurs.
inline constexpr int kPremiereAnneeFraisChambre = 2015;
