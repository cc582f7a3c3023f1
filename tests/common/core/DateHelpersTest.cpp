#include "common/core/UStdDate.h"

#include <gtest/gtest.h>

namespace {
QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}
} // namespace

TEST(UStdDate, MonthsAndWeekdays) {
    EXPECT_EQ(DateMoisSuivant(D(2023, 12, 15)), D(2024, 1, 1));
    EXPECT_EQ(DateMoisSuivant(D(2024, 1, 31)), D(2024, 2, 1));
    EXPECT_EQ(JourSemaine(D(2024, 3, 31)), 7);
    EXPECT_EQ(NbrJoursDansMois(2, 2000), 29);
    EXPECT_EQ(NbrJoursDansMois(2, 1900), 28);
    EXPECT_EQ(NbrJoursDansMois(2, 2024), 29);
}

TEST(UStdDate, IsoWeekNumbers) {
    struct Case {
        QDate d;
        int week;
    } cases[] = {{D(2021, 1, 1), 53}, {D(2024, 12, 31), 1}, {D(2026, 12, 29), 53},
                 {D(2021, 1, 4), 1},  {D(2024, 1, 1), 1},   {D(2023, 1, 1), 52}};
    for (const auto& c : cases) {
        EXPECT_EQ(NumeroSemaine(c.d), c.week) << c.d.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(NumeroSemaine(c.d), c.d.weekNumber()); // agrees with the calendar's ISO week
    }
    // Every day of a few years agrees with ISO 8601.
    for (QDate d = D(2019, 12, 1); d <= D(2027, 1, 10); d = d.addDays(1))
        ASSERT_EQ(NumeroSemaine(d), d.weekNumber()) << d.toString(Qt::ISODate).toStdString();
}

TEST(UStdDate, DayCountsBothEndsIncluded) {
    EXPECT_EQ(NbreJoursEntre2Dates(D(2024, 1, 1), D(2024, 1, 31)), 31);
    EXPECT_EQ(NbreJoursEntre2Dates(D(2023, 12, 15), D(2024, 1, 15)), 32);
    // A whole leap year between counts its 366 days.
    EXPECT_EQ(NbreJoursEntre2Dates(D(2023, 1, 1), D(2025, 1, 1)), 732);
    EXPECT_EQ(NbreJoursEntre2Dates(D(2024, 2, 1), D(2024, 1, 1)), 0);
    EXPECT_EQ(NbreJoursEntre2Dates(D(2024, 5, 5), D(2024, 5, 5)), 1);
}

TEST(UStdDate, MonthArithmeticClampsTheDay) {
    EXPECT_EQ(AdditionMoisDate(1, D(2024, 1, 31)), D(2024, 2, 29));
    EXPECT_EQ(AdditionMoisDate(11, D(2024, 3, 15)), D(2025, 2, 15));
    EXPECT_EQ(AdditionMoisDate(0, D(2024, 3, 15)), D(2024, 3, 15));
    EXPECT_EQ(AdditionMoisDate(9, D(2024, 3, 15)), D(2024, 12, 15));
    EXPECT_EQ(AdditionMoisDate(24, D(2024, 2, 29)), D(2026, 2, 28));
    EXPECT_EQ(SoustractionMoisDate(3, D(2024, 3, 15)), D(2023, 12, 15));
    EXPECT_EQ(SoustractionMoisDate(15, D(2024, 3, 31)), D(2022, 12, 31));
    EXPECT_EQ(SoustractionMoisDate(1, D(2023, 3, 31)), D(2023, 2, 28));
    EXPECT_EQ(SoustractionMoisDate(13, D(2024, 3, 10)), D(2023, 2, 10));
    EXPECT_EQ(SoustractionMoisDate(27, D(2024, 3, 10)), D(2021, 12, 10));
    EXPECT_EQ(AdditionJoursDate(1, D(2023, 12, 31)), D(2024, 1, 1));
    EXPECT_EQ(AdditionJoursDate(30, D(2024, 2, 1)), D(2024, 3, 2));
    EXPECT_EQ(AdditionJoursDate(400, D(2024, 1, 1)), D(2024, 1, 1).addDays(400));
}

TEST(UStdDate, MonthAndWeekSpans) {
    EXPECT_EQ(NbreMoisEntre2Dates(D(2024, 1, 15), D(2024, 3, 3)), 3);
    EXPECT_EQ(NbreMoisEntre2Dates(D(2023, 12, 1), D(2024, 1, 1)), 2);
    EXPECT_EQ(NbreMoisEntre2Dates(D(2024, 1, 1), D(2024, 1, 1)), 0);
    EXPECT_EQ(NbreSemainesEntre2Dates(D(2024, 3, 1), D(2024, 3, 8)), 1);
    EXPECT_EQ(NbreSemainesEntre2Dates(D(2024, 3, 25), D(2024, 4, 1)), 0);
    EXPECT_EQ(NbreSemainesEntre2Dates(D(2024, 3, 1), D(2024, 3, 1)), 0);
}

TEST(UStdDate, PlannerHelpers) {
    const struct {
        int debut, fin;
        double heures;
    } durees[] = {{0, 5400, 1.5}, {0, 5459, 1.5}, {0, 3659, 1.0}, {36000, 30541, -1.5}, {100, 100, 0}};
    for (const auto& c : durees)
        EXPECT_DOUBLE_EQ(Duree(c.debut, c.fin), c.heures) << c.debut << " " << c.fin;

    const QDateTime matin(D(2024, 5, 2), QTime(9, 30)), soir(D(2024, 5, 2), QTime(18, 0));
    EXPECT_EQ(max2Dates(matin, soir), soir);
    EXPECT_EQ(min2Dates(matin, soir), matin);
    // Equal moments in two time specs: the first comes back.
    const QDateTime utc = matin.toUTC();
    EXPECT_EQ(max2Dates(matin, utc).timeSpec(), matin.timeSpec());
    EXPECT_EQ(min2Dates(utc, matin).timeSpec(), Qt::UTC);

    EXPECT_EQ(SemaineduJourDansleMois(D(2024, 4, 2)), 1);  // first Tuesday
    EXPECT_EQ(SemaineduJourDansleMois(D(2024, 4, 16)), 3); // third Tuesday
    EXPECT_EQ(SemaineduJourDansleMois(D(2024, 4, 29)), 5); // fifth Monday
    // Weeks run Monday to Sunday, across a month and a year; the time of day stays.
    const QDateTime dimanche(D(2023, 12, 31), QTime(14, 5));
    EXPECT_EQ(DatePremierJourSemaine(dimanche), QDateTime(D(2023, 12, 25), QTime(14, 5)));
    EXPECT_EQ(DateDernierJourSemaine(dimanche), dimanche);
    EXPECT_EQ(DateDernierJourSemaine(QDateTime(D(2024, 2, 26), QTime(8, 0))),
              QDateTime(D(2024, 3, 3), QTime(8, 0)));

    const struct {
        int semaine, annee;
        bool existe;
        QDate debut;
    } semaines[] = {
        {1, 2021, true, D(2021, 1, 4)},   // the year starts on a Friday: week 1 on the next Monday
        {1, 2020, true, D(2019, 12, 30)}, // a Wednesday: week 1 starts in December
        {53, 2020, true, D(2020, 12, 28)}, {53, 2021, false, {}}, // a year of 52 weeks
        {52, 2021, true, D(2021, 12, 27)}, {0, 2024, false, {}},  {54, 2024, false, {}},
    };
    for (const auto& c : semaines) {
        QDate debut(1999, 1, 1), fin(1999, 1, 1);
        EXPECT_EQ(NumeroSemaineInverse(c.semaine, c.annee, debut, fin), c.existe)
            << c.semaine << "/" << c.annee;
        EXPECT_EQ(debut, c.existe ? c.debut : D(1999, 1, 1)) << c.semaine << "/" << c.annee;
        EXPECT_EQ(fin, c.existe ? c.debut.addDays(6) : D(1999, 1, 1));
        if (c.existe) {
            EXPECT_EQ(NumeroSemaine(debut), c.semaine);
        }
    }
}
