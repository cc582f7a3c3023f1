#include "contracts/core/EcheancierAcomptes.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList Textes(const QList<AcomptePrevu>& plan) {
    QStringList r;
    for (const AcomptePrevu& a : plan)
        r << a.date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + QString::number(a.montant, 'f', 2);
    return r;
}

} // namespace

// The count of each pair of codes, the first, second and last dates, from two starts.
TEST(EcheancierAcomptes, CountsAndDatesOfEachPairOfCodes) {
    struct Cas {
        const char* contrat;
        const char* facturation;
        QDate debut;
        int nombre;
        QDate deuxieme, derniere;
    };
    const QDate d15(2025, 1, 15), d31(2025, 1, 31);
    const Cas cas[] = {
        {"02", "01", d15, 7, QDate(2025, 1, 16), QDate(2025, 1, 21)},
        {"03", "01", d15, 14, QDate(2025, 1, 16), QDate(2025, 1, 28)},
        {"03", "02", d15, 2, QDate(2025, 1, 22), QDate(2025, 1, 22)},
        // a month by day: 15/01 to 14/02, the next term's first day left to it
        {"04", "01", d15, 31, QDate(2025, 1, 16), QDate(2025, 2, 14)},
        {"04", "02", d15, 5, QDate(2025, 1, 22), QDate(2025, 2, 12)},
        {"04", "03", d15, 2, QDate(2025, 1, 29), QDate(2025, 1, 29)},
        {"04", "01", d31, 28, QDate(2025, 2, 1), QDate(2025, 2, 27)},
        {"05", "03", d15, 4, QDate(2025, 1, 29), QDate(2025, 2, 26)},
        {"05", "04", d31, 2, QDate(2025, 2, 28), QDate(2025, 2, 28)},
        {"06", "04", d31, 3, QDate(2025, 2, 28), QDate(2025, 3, 31)},
        {"06", "05", d15, 2, QDate(2025, 3, 15), QDate(2025, 3, 15)},
        {"07", "06", d15, 2, QDate(2025, 4, 15), QDate(2025, 4, 15)},
        {"08", "02", d15, 53, QDate(2025, 1, 22), QDate(2026, 1, 14)},
        {"08", "03", d15, 24, QDate(2025, 1, 29), QDate(2025, 12, 3)},
        {"08", "07", d31, 2, QDate(2025, 7, 31), QDate(2025, 7, 31)},
        {"08", "01", QDate(2024, 3, 1), 365, QDate(2024, 3, 2), QDate(2025, 2, 28)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.contrat) + "/" + c.facturation + " " + c.debut.toString().toStdString());
        const QList<AcomptePrevu> plan = PlanAcomptes(c.contrat, c.facturation, 1000, c.debut);
        ASSERT_EQ(plan.size(), c.nombre);
        EXPECT_EQ(NombreAcomptes(c.contrat, c.facturation, c.debut), c.nombre);
        EXPECT_EQ(plan.front().date, c.debut);
        EXPECT_EQ(plan.at(1).date, c.deuxieme);
        EXPECT_EQ(plan.back().date, c.derniere);
        double total = 0;
        for (const AcomptePrevu& a : plan)
            total += a.montant;
        EXPECT_NEAR(total, 1000, 1e-9);
    }
}

TEST(EcheancierAcomptes, PairsWithoutSchedule) {
    const QDate d(2025, 1, 15);
    for (const auto& [contrat, facturation] : std::initializer_list<std::pair<const char*, const char*>>{
             {"04", "04"}, {"08", "08"}, {"01", "01"}, {"02", "04"}, {"04", "06"}, {"06", "07"},
             {"09", "01"}, {"04", ""}, {"", "01"}})
        EXPECT_EQ(NombreAcomptes(contrat, facturation, d), 0) << contrat << "/" << facturation;
    EXPECT_TRUE(PlanAcomptes("06", "04", 0, d).isEmpty());
    EXPECT_EQ(NombreAcomptes("06", "04", QDate()), 0);
}

TEST(EcheancierAcomptes, AmountsAndMonthEnds) {
    EXPECT_EQ(Textes(PlanAcomptes("06", "04", 100, QDate(2025, 1, 31))),
              (QStringList{"31/01/2025 33.33", "28/02/2025 33.33", "31/03/2025 33.34"}));
    EXPECT_EQ(Textes(PlanAcomptes("06", "04", 100, QDate(2024, 1, 31))),
              (QStringList{"31/01/2024 33.33", "29/02/2024 33.33", "31/03/2024 33.34"}));
    const QList<AcomptePrevu> semestre = PlanAcomptes("07", "04", 100, QDate(2025, 1, 1));
    ASSERT_EQ(semestre.size(), 6);
    EXPECT_DOUBLE_EQ(semestre.at(4).montant, 16.67);
    EXPECT_DOUBLE_EQ(semestre.back().montant, 16.65);
}
