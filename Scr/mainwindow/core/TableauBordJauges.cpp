#include "mainwindow/core/TableauBordJauges.h"

#include "common/core/UPaiCom1.h"
#include "platform/core/NumberPicture.h"

#include <algorithm>

namespace {

Jauge jauge(double ca, double base, double orange, double rouge) {
    Jauge j;
    if (arrondi(base, 2) == 0) {
        j.texte = QStringLiteral("N/A");
        return j;
    }
    j.pourcentage = arrondi(ca / base * 100, 2);
    j.texte = core::formatFloat(QStringLiteral("##0.00"), j.pourcentage) + QLatin1Char('%');
    j.couleur = j.pourcentage < orange  ? CouleurJauge::Vert
                : j.pourcentage < rouge ? CouleurJauge::Orange
                                        : CouleurJauge::Rouge;
    return j;
}

} // namespace

GroupeActivite GroupeDeActivite(int a) {
    static const int biens[] = {0, 5, 10, 15, 20, 30, 45, 55, 65};
    static const int mixtes[] = {1, 2, 6, 11, 12, 16, 21, 22, 31, 32, 46, 56, 66};
    static const int services[] = {3, 4, 7, 13, 14, 17, 23, 24, 33, 34, 47, 57, 67};
    if (std::ranges::find(biens, a) != std::end(biens))
        return GroupeActivite::Biens;
    if (std::ranges::find(mixtes, a) != std::end(mixtes))
        return GroupeActivite::BiensServices;
    if (std::ranges::find(services, a) != std::end(services))
        return GroupeActivite::Services;
    return GroupeActivite::Autre;
}

Jauge JaugePlafond(double ca, double plafond) {
    return jauge(ca, plafond, 75, 90);
}

Jauge JaugeSeuilTva(double ca, double seuil) {
    return jauge(ca, seuil, 80, 90);
}

QDate DebutJauges(const QDate& debutActivite, const QDate& debutExercice) {
    return debutActivite.isValid() && debutActivite > debutExercice ? debutActivite : debutExercice;
}

std::optional<PlafondsExercice>
CalculPlafonds(const QDate& s, const QDate& e, const QDate& debutExercice,
               const std::function<std::optional<ChiffresAnnee>(int)>& chiffres, int* anneeManquante) {
    PlafondsExercice p;
    const bool prorata = debutExercice.year() < 2019;
    for (int y = s.year(); y <= e.year(); ++y) {
        const std::optional<ChiffresAnnee> c = chiffres(y);
        if (!c) {
            if (anneeManquante)
                *anneeManquante = y;
            return std::nullopt;
        }
        const double n = QDate::isLeapYear(y) ? 366 : 365;
        qint64 jours = 0;
        if (y == s.year() && y == e.year())
            jours = s.daysTo(e) + 1;
        else if (y == s.year())
            jours = s.daysTo(QDate(y, 12, 31)) + 1;
        else if (y == e.year())
            jours = QDate(y, 1, 1).daysTo(e) + 1;
        else
            continue;
        if (prorata) {
            p.plafondBiens += arrondi(c->plafondBiens * double(jours) / n, 2);
            p.plafondServices += arrondi(c->plafondServices * double(jours) / n, 2);
        } else {
            p.plafondBiens += c->plafondBiens;
            p.plafondServices += c->plafondServices;
        }
        if (c->seuils) {
            p.seuilBiens += c->seuils->first;
            p.seuilServices += c->seuils->second;
        }
    }
    p.plafondBiens = arrondi(p.plafondBiens, 2);
    p.plafondServices = arrondi(p.plafondServices, 2);
    p.seuilBiens = arrondi(p.seuilBiens, 2);
    p.seuilServices = arrondi(p.seuilServices, 2);
    return p;
}
