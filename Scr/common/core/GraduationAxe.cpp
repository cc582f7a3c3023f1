#include "common/core/GraduationAxe.h"

#include "platform/core/NumberPicture.h"

#include <algorithm>
#include <cmath>

GraduationAxe GraduerAxe(double mini, double maxi, int pasMaxi) {
    pasMaxi = std::max(pasMaxi, 1);
    mini = std::min(mini, 0.0);
    maxi = std::max(maxi, 0.0);
    if (maxi - mini <= 0) { // no figure yet: an axis of 0 to 100
        if (pasMaxi >= 4)
            return {0, 25, 4};
        return pasMaxi >= 2 ? GraduationAxe{0, 50, 2} : GraduationAxe{0, 100, 1};
    }
    // The smallest step of the 1-2-5 series that keeps the values, and a little room above the
    // highest one, within the steps allowed.
    double puissance = std::pow(10.0, std::floor(std::log10((maxi - mini) / pasMaxi)));
    for (;;) {
        for (const double m : {1.0, 2.0, 5.0}) {
            GraduationAxe g;
            g.pas = m * puissance;
            g.debut = std::floor(mini / g.pas) * g.pas;
            g.nombre = std::max(1, int(std::ceil((maxi - g.debut) / g.pas - 1e-9)));
            if (g.debut + g.nombre * g.pas <= maxi)
                ++g.nombre;
            if (g.nombre <= pasMaxi)
                return g;
        }
        puissance *= 10;
    }
}

QString LibelleGraduation(double valeur, double pas) {
    const bool entier = std::abs(pas - std::round(pas)) < 1e-9;
    return core::formatFloat(entier ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00"), valeur);
}
