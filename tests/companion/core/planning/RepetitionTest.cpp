#include "companion/core/planning/Repetition.h"
#include "common/core/UStdDate.h"

#include <gtest/gtest.h>

namespace {

std::array<bool, 7> jours(std::initializer_list<int> on) {
    std::array<bool, 7> j{};
    for (int d : on)
        j[size_t(d - 1)] = true;
    return j;
}

} // namespace

TEST(Repetition, DescriptionDesJours) {
    const struct {
        std::initializer_list<int> on;
        const char* attendu;
    } cas[] = {
        {{1, 2, 3, 4, 5, 6, 7}, "A lieu tous les jours"},
        {{4}, "A lieu chaque jeudi"},
        {{1, 3, 6}, "A lieu chaque lundi, mercredi et samedi"},
        {{1, 7}, "A lieu chaque lundi et dimanche"},
        {{4, 5}, "A lieu chaque jeudi, vendredi"},
        {{3, 5}, "A lieu chaque mercredi, vendredi"},
        {{2, 4, 5}, "A lieu chaque mardi, jeudi, vendredi"},
        {{1, 2, 3, 5}, "A lieu chaque lundi, mardi, mercredi, vendredi"},
        {{1, 2, 3, 4, 5}, "A lieu chaque lundi, mardi, mercredi, jeudi et vendredi"},
        {{}, ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(DescriptionJours(jours(c.on)), QString::fromUtf8(c.attendu)) << c.attendu;
}

TEST(Repetition, LegendesEtDescriptionsDuMoisEtDeLAnnee) {
    const QDate mardi(2024, 4, 16); // third Tuesday of April
    EXPECT_EQ(SemaineduJourDansleMois(mardi), 3);
    EXPECT_EQ(SemaineduJourDansleMois(QDate(2024, 3, 29)), 5);
    EXPECT_EQ(SemaineduJourDansleMois(QDate(2024, 3, 7)), 1);
    EXPECT_EQ(LegendesMois(mardi).le, QStringLiteral("le 16"));
    EXPECT_EQ(LegendesMois(mardi).premier, QStringLiteral("le troisième mardi"));
    EXPECT_EQ(DescriptionMois(mardi, false), QStringLiteral("Se produit le 16 de chaque mois"));
    EXPECT_EQ(DescriptionMois(mardi, true), QStringLiteral("A lieu le troisième mardi"));
    EXPECT_EQ(LegendesAnnee(mardi).le, QStringLiteral("Le 16 avril"));
    EXPECT_EQ(LegendesAnnee(QDate(2024, 1, 5)).le, QStringLiteral("le 5 janvier"));
    EXPECT_EQ(DescriptionAnnee(mardi, true),
              QStringLiteral("A lieu chaque année, le troisième mardi d'avril"));
    EXPECT_EQ(LegendesAnnee(QDate(2024, 3, 16)).premier, QStringLiteral("le troisième samedi de Mars"));
    EXPECT_EQ(DescriptionAnnee(QDate(2024, 8, 1), false), QStringLiteral("A lieu chaque 1 aout"));
    EXPECT_EQ(LegendesAnnee(QDate(2024, 3, 31)).premier, QStringLiteral("le cinquième dimanche de Mars"));
}

TEST(Repetition, ChoixDeLaFrequenceEtDesJours) {
    const QDate fin31(2024, 1, 31);
    Repetition j = ChoisirFrequence(Repeter::Jours, fin31);
    EXPECT_EQ(j.jusquau, QDate(2024, 4, 30)); // the last day of the shorter month
    EXPECT_TRUE(j.jusquauActif);
    const Repetition s = ChoisirFrequence(Repeter::Semaines, fin31);
    EXPECT_EQ(s.jusquau, QDate(2024, 7, 31));
    EXPECT_EQ(s.jours, jours({3})); // 31 January 2024 is a Wednesday
    EXPECT_FALSE(ChoisirFrequence(Repeter::Annees, fin31).jusquauActif);
    EXPECT_EQ(ChoisirFrequence(Repeter::Mois, fin31).jusquau, QDate(2025, 1, 31));

    j = BasculerJour(j, 2);
    EXPECT_EQ(j.frequence, Repeter::Semaines);
    j = BasculerJour(j, 2);
    EXPECT_EQ(j.frequence, Repeter::Jours);
}

TEST(Repetition, RegleEcriteEtRelue) {
    const QDate mardi(2024, 4, 16);
    Repetition m = ChoisirFrequence(Repeter::Mois, mardi);
    m.kiemeJour = true;
    m.jusquauActif = false;
    EXPECT_EQ(RegleRepetition(m, mardi), QStringLiteral("RRULE:FREQ=MONTHLY;BYDAY=3TU"));
    Repetition a = ChoisirFrequence(Repeter::Annees, mardi);
    a.kiemeJour = true;
    EXPECT_EQ(RegleRepetition(a, mardi), QStringLiteral("RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=3TU"));

    Repetition s = ChoisirFrequence(Repeter::Semaines, mardi);
    s = BasculerJour(s, 4);
    s.intervalle = 2;
    const QString regle = RegleRepetition(s, mardi);
    EXPECT_EQ(regle, QStringLiteral("RRULE:FREQ=WEEKLY;UNTIL=20241016T000000;INTERVAL=2;BYDAY=TU,TH"));
    EXPECT_EQ(LireRepetition(regle, mardi), s);

    // A monthly rule of interval 3 reads back and is written unchanged.
    const QString trimestre = QStringLiteral("RRULE:FREQ=MONTHLY;INTERVAL=3");
    const Repetition t = LireRepetition(trimestre, mardi);
    EXPECT_EQ(t.frequence, Repeter::Mois);
    EXPECT_EQ(t.intervalle, 3);
    EXPECT_FALSE(t.kiemeJour);
    EXPECT_EQ(RegleRepetition(t, mardi), trimestre);

    EXPECT_EQ(LireRepetition(QString()).frequence, Repeter::Jamais);
    EXPECT_TRUE(RegleRepetition(Repetition{}, mardi).isEmpty());
    // A series changed in the dialog keeps the occurrences taken out of it.
    const QString avecExceptions = trimestre + QStringLiteral("#EXDATES:20240716T100000/20240716T110000");
    EXPECT_EQ(RegleRepetition(LireRepetition(avecExceptions, mardi), mardi, avecExceptions), avecExceptions);
}
