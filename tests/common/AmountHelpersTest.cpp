/*
 * Checks the rounding and text helpers against tables of literal inputs and results. The rounding
 * tests set arrondi, which sends a half away from zero, beside ArrondiEntierPair, which sends it
 * to the even neighbour. The error box for a value that cannot be rounded is read back through
 * MessageSeam.
 */
#include "common/MessageDlg.h"
#include "common/UPaiCom1.h"
#include "support/TempHome.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(Arrondi, HalvesAwayFromZeroOnTheVisibleDigits) {
    struct Case {
        double v;
        int p;
        double expected;
    } cases[] = {
        {2.345, 2, 2.35},  {2.344999, 2, 2.34}, {2.9996, 3, 3.0},        {0.0005, 2, 0.0}, {12.0, 2, 12.0},
        {2.5, 0, 3.0},     {-2.5, 0, -3.0},     {0.5, 0, 1.0},           {-0.5, 0, -1.0},  {0.99995, 3, 1.0},
        {1.005, 2, 1.01},  {-2.345, 2, -2.35},  {1234.565, 2, 1234.57},  {0.125, 2, 0.13}, {-0.125, 2, -0.13},
        {19.999, 2, 20.0}, {0.1 + 0.2, 2, 0.3}, {100.0 / 3.0, 2, 33.33}, {2.675, 2, 2.68}, {1.4999, 0, 1.0},
    };
    // 1.005 and 2.675 are stored as doubles just below the half, so 1.01 and 2.68 come out only if
    // the decimal digits decide, not the exact binary value.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(arrondi(c.v, c.p), c.expected) << c.v << " to " << c.p;
    EXPECT_EQ(arrondi(0.1 + 0.2, 2), arrondi(0.3, 2));
}

TEST(Arrondi, NonFiniteValueShowsTheErrorAndIsReturnedUnchanged) {
    TempHome t;
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(arrondi(inf, 2), inf);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Opération impossible, nombre trop grand");
}

TEST(Arrondi, ContributionRoundingIsHalfEvenBesideIt) {
    struct Case {
        double v, pair, loin;
    } cases[] = {{1234.5, 1234, 1235}, {10.5, 10, 11}, {11.5, 12, 12},
                 {-2.5, -2, -3},       {2.4, 2, 2},    {2.6, 3, 3}};
    // 10.5 separates the two rules (10 against 11); 11.5 gives 12 from both, since the even
    // neighbour is also the one away from zero.
    for (const auto& c : cases) {
        EXPECT_EQ(ArrondiEntierPair(c.v), c.pair) << c.v;
        EXPECT_EQ(arrondi(c.v, 0), c.loin) << c.v;
    }
}

TEST(TextHelpers, MonthsFillsMailAndDurations) {
    EXPECT_EQ(LibelleMois(2), "Février");
    EXPECT_EQ(LibelleMois(8), "Aout");
    EXPECT_EQ(LibelleMois(13), "");
    EXPECT_EQ(LibelleMoisDate(QDate(2024, 12, 3)), "Décembre");
    EXPECT_EQ(StrFill(" 42 ", 5), "00042");
    EXPECT_EQ(StrFill("123456", 3), "123456");
    EXPECT_EQ(StrFillEntier(7, 3), "007");
    EXPECT_TRUE(EmailValide("a@bc.de"));
    EXPECT_FALSE(EmailValide("a@b.de"));
    EXPECT_FALSE(EmailValide("a@bcdef"));
    EXPECT_FALSE(EmailValide("a@bcde.f"));
    EXPECT_FALSE(EmailValide(""));
    // Leftover seconds are dropped: 7260 is 2 h and 60 s, hence "2 h et 1 min", while 59 gives "0
    // min".
    EXPECT_EQ(ConvIntHH(3600), "1 h");
    EXPECT_EQ(ConvIntHH(3660), "1 h et 1 min");
    EXPECT_EQ(ConvIntHH(7200), "2 heures");
    EXPECT_EQ(ConvIntHH(7260), "2 h et 1 min");
    EXPECT_EQ(ConvIntHH(59), "0 min");
    EXPECT_EQ(ConvIntHH(-4000), "");
    EXPECT_EQ(SupprimerEspaces(" a b "), "ab");
    EXPECT_EQ(RemplacerVirgules("1,5,6"), "1 5 6");
}
