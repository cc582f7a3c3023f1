#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// The figures of the ceiling and VAT gauges of the current fiscal year, without their labels:
// the activity's group, the ceilings and thresholds of the span, each share and its colour.

enum class GroupeActivite { Biens, BiensServices, Services, Autre };
// The group of an activity profile code.
GroupeActivite GroupeDeActivite(int activite);

enum class CouleurJauge { Aucune, Vert, Orange, Rouge };

// A share as the band shows it: "12.34%", coloured; "N/A" without colour when the ceiling or
// threshold is 0.
struct Jauge {
    double pourcentage = 0;
    QString texte;
    CouleurJauge couleur = CouleurJauge::Aucune;
};
// Against a turnover ceiling: green below 75 %, orange below 90 %, red from 90 %.
Jauge JaugePlafond(double ca, double plafond);
// Against a VAT threshold: green below 80 %, orange below 90 %, red from 90 % (the notice).
Jauge JaugeSeuilTva(double ca, double seuil);

// The ceilings (goods, services) and the VAT tolerance thresholds of a span.
struct PlafondsExercice {
    double plafondBiens = 0;
    double plafondServices = 0;
    double seuilBiens = 0;
    double seuilServices = 0;
};
// The yearly figures of one year: ceilings always, thresholds when the year has them.
struct ChiffresAnnee {
    double plafondBiens = 0;
    double plafondServices = 0;
    std::optional<std::pair<double, double>> seuils;
};
// The sums over the years of [s, e]: a fiscal year starting before 2019 prorates each year's
// ceilings to its days in the span (366 in a leap year); from 2019 on, each year adds them whole.
// A year strictly between the first and the last adds nothing, as the program always did.
// Returns the first year without figures (chiffres gives nothing) in anneeManquante.
std::optional<PlafondsExercice>
CalculPlafonds(const QDate& s, const QDate& e, const QDate& debutExercice,
               const std::function<std::optional<ChiffresAnnee>(int)>& chiffres,
               int* anneeManquante = nullptr);

// The span of the gauges: from the later of the start of activity and the fiscal year's start.
QDate DebutJauges(const QDate& debutActivite, const QDate& debutExercice);
