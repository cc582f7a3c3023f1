#pragma once
#include <QString>

// The value axis of a chart: from its start, one step at a time, `nombre` steps. The step is 1,
// 2 or 5 times a power of ten, the smallest that keeps the values within `pasMaxi` steps (eight
// on a chart high enough, fewer on a lower one), with a little room above the highest value; the
// axis starts at 0, or below it on a multiple of the step when a value is negative.
struct GraduationAxe {
    double debut = 0;
    double pas = 1;
    int nombre = 1;
};
GraduationAxe GraduerAxe(double mini, double maxi, int pasMaxi = 8);
// A graduation's text through the house number picture: thousands grouped, decimal comma, no
// decimals when the step is whole ("2 000", "0,50").
QString LibelleGraduation(double valeur, double pas);
