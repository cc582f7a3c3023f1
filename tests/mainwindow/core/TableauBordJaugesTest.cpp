// The gauges' ceilings over a fiscal year and the colour of each share.
#include "mainwindow/core/TableauBordJauges.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the yearly figures, passed to CalculPlafonds as its lookup. Each known year has
// the same amounts, so expected values differ only by the dates.
std::optional<ChiffresAnnee> chiffres(int annee) {
    if (annee < 2017 || annee > 2019)
        return std::nullopt;
    return ChiffresAnnee{82800, 33200, std::make_pair(91000.0, 35200.0)};
}

} // namespace

TEST(TableauBordJauges, CeilingsProratedBefore2019AndWholeAfter) {
    struct Cas {
        QDate debutEx, activite, finEx;
        double biens, seuilBiens;
    };
    const Cas cas[] = {
        // activity from 1 July 2018: 184 days of 365
        {{2018, 1, 1}, {2018, 7, 1}, {2018, 12, 31}, 41740.27, 91000},
        // the same dates a year later: the whole ceiling
        {{2019, 1, 1}, {2019, 7, 1}, {2019, 12, 31}, 82800, 91000},
        // 1 October 2017 to 31 December 2018: 92 days of 2017 (20 870.14) and the whole of 2018
        {{2017, 10, 1}, {2010, 1, 1}, {2018, 12, 31}, 103670.14, 182000},
    };
    for (const Cas& c : cas) {
        // The third case has activity since 2010, yet its count must start at the fiscal year's
        // opening: 31 + 30 + 31 = 92 days.
        const QDate s = DebutJauges(c.activite, c.debutEx);
        const auto p = CalculPlafonds(s, c.finEx, c.debutEx, chiffres);
        ASSERT_TRUE(p);
        // The comparison tolerates only a few units in the last place, so the ceiling must come
        // rounded to cents: 82800 × 184 / 365 is 41740.2739…, expected as 41740.27.
        EXPECT_DOUBLE_EQ(p->plafondBiens, c.biens) << c.debutEx.toString().toStdString();
        // The threshold is not prorated: three months of 2017 still add a full 91000, hence
        // 182000.
        EXPECT_DOUBLE_EQ(p->seuilBiens, c.seuilBiens);
    }
    int manquante = 0;
    // 2017 has figures but 2016 has none: one unknown year voids the whole result, and that year
    // is reported.
    EXPECT_FALSE(CalculPlafonds({2016, 6, 1}, {2017, 5, 31}, {2016, 6, 1}, chiffres, &manquante));
    EXPECT_EQ(manquante, 2016);
}

TEST(TableauBordJauges, ColoursAtTheLimitsAndNoShareWithoutACeiling) {
    struct Cas {
        double ca;
        CouleurJauge plafond, tva;
        const char* texte;
    };
    // With a ceiling of 10000, 7500 is exactly 75 %: each limit already belongs to the next
    // colour.
    const Cas cas[] = {
        {7499, CouleurJauge::Vert, CouleurJauge::Vert, "74,99%"},
        {7500, CouleurJauge::Orange, CouleurJauge::Vert, "75,00%"},
        {8000, CouleurJauge::Orange, CouleurJauge::Orange, "80,00%"},
        {9000, CouleurJauge::Rouge, CouleurJauge::Rouge, "90,00%"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(JaugePlafond(c.ca, 10000).couleur, c.plafond) << c.ca;
        EXPECT_EQ(JaugeSeuilTva(c.ca, 10000).couleur, c.tva) << c.ca;
        EXPECT_EQ(JaugePlafond(c.ca, 10000).texte, QString::fromUtf8(c.texte));
    }
    const Jauge na = JaugeSeuilTva(5000, 0);
    EXPECT_EQ(na.texte, QStringLiteral("N/A"));
    EXPECT_EQ(na.couleur, CouleurJauge::Aucune);
    EXPECT_EQ(GroupeDeActivite(3), GroupeActivite::Services);
    EXPECT_EQ(GroupeDeActivite(66), GroupeActivite::BiensServices);
    EXPECT_EQ(GroupeDeActivite(-1), GroupeActivite::Autre);
}
