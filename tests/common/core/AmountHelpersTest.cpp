#include "common/core/MessageDlg.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/CoreError.h"
#include "support/AmountReference.h"
#include "support/TempHome.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <thread>

namespace {

bool sameDouble(double a, double b) {
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Runs body(lo, hi) over [0, count) in slices on the machine's cores.
template <class Body> void inSlices(qint64 count, Body body) {
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < n; ++t)
        threads.emplace_back([&, t] { body(count * t / n, count * (t + 1) / n); });
    for (auto& th : threads)
        th.join();
}

// The mismatches found by the slices, kept for the report (the first few only).
struct Mismatches {
    std::mutex mutex;
    qint64 count = 0;
    std::vector<std::string> first;
    void add(const std::string& what) {
        std::lock_guard lock(mutex);
        if (++count <= 10)
            first.push_back(what);
    }
};

std::string describe(double v, int p, double got, double expected) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "arrondi(%.17g, %d) = %.17g, expected %.17g", v, p, got, expected);
    return buf;
}

} // namespace

TEST(Arrondi, HalvesAwayFromZeroOnTheVisibleDigits) {
    struct Case {
        double v;
        int p;
        double expected;
    } cases[] = {
        {2.345, 2, 2.35},
        {2.344999, 2, 2.34},
        {2.9996, 3, 3.0},
        {0.0005, 2, 0.0},
        {12.0, 2, 12.0},
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {0.5, 0, 1.0},
        {-0.5, 0, -1.0},
        {0.99995, 3, 1.0},
        {1.005, 2, 1.01},
        {-2.345, 2, -2.35},
        {1234.565, 2, 1234.57},
        {0.125, 2, 0.13},
        {-0.125, 2, -0.13},
        {19.999, 2, 20.0},
        {0.1 + 0.2, 2, 0.3},
        {100.0 / 3.0, 2, 33.33},
        {2.675, 2, 2.68},
        {1.4999, 0, 1.0},
        // a cent was lost on every amount ending in .29, .57 or .58
        {0.29, 2, 0.29},
        {0.57, 2, 0.57},
        {0.58, 2, 0.58},
        {100.29, 2, 100.29},
        {-100.58, 2, -100.58},
        // 10 % of 7 338.85 computed in doubles: noise below the 12th digit does not decide
        {733.885, 2, 733.89},
        {733.8849999999993, 2, 733.89},
        {(1 - (100 - 10) / 100.0) * 7338.85, 2, 733.89},
        {2.3449996, 2, 2.34},
        {0.0049999, 2, 0.0},
        {0.005, 2, 0.01},
        {-0.005, 2, -0.01},
        // 12 significant digits stop before the last decimal: the value keeps them
        {12345678901.234, 2, 12345678901.2},
        {12345678901.25, 1, 12345678901.3},
        {123456789012.5, 2, 123456789013.0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameDouble(arrondi(c.v, c.p), c.expected))
            << describe(c.v, c.p, arrondi(c.v, c.p), c.expected);
    EXPECT_EQ(arrondi(0.1 + 0.2, 2), arrondi(0.3, 2));
}

TEST(Arrondi, ZeroAndValuesRoundedToZeroArePositiveZero) {
    for (double v : {-0.0, -0.001, -0.004999, 0.0, 0.004})
        EXPECT_TRUE(sameDouble(arrondi(v, 2), 0.0)) << v;
}

// Only a value that really cannot be rounded shows the message: it comes back unchanged.
TEST(Arrondi, ErrorBoxOnlyWhereTheValueCannotBeRounded) {
    TempHome t;
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {99999999999.99, 123456789012.34, -123456789012.345, 1e15, 99999999e6, 1e300, 0.0, -7.0})
        arrondi(v, 2);
    EXPECT_TRUE(MessageSeam::shown().empty());
    EXPECT_EQ(arrondi(99999999e6, 2), 99999999e6); // no fraction: nothing to round, however large
    for (double v : {inf, -inf, 1e12 + 0.5, -4503599627370495.5}) {
        EXPECT_EQ(arrondi(v, 2), v);
        ASSERT_EQ(MessageSeam::shown().size(), 1u) << v;
        EXPECT_EQ(MessageSeam::shown()[0].text, "Opération impossible, nombre trop grand");
        MessageSeam::clear();
    }
    EXPECT_TRUE(std::isnan(arrondi(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(MessageSeam::shown().size(), 1u);
}

TEST(Arrondi, CorrectionRoundIsTheSameRuleToAnInteger) {
    struct Case {
        double v;
        qint64 expected;
    } cases[] = {{0.0, 0},
                 {28.999999999999996, 29},
                 {2.5, 3},
                 {-2.5, -3},
                 {0.49999999999999994, 1},
                 {1.4999, 1},
                 {-0.5, -1},
                 {88.5, 89},
                 {1e15, 1000000000000000LL},
                 {-99999999e6, -99999999000000LL}};
    for (const auto& c : cases)
        EXPECT_EQ(CorrectionRound(c.v), c.expected) << c.v;
    EXPECT_THROW(CorrectionRound(1e300), core::ECoreError);
    EXPECT_THROW(CorrectionRound(1e12 + 0.5), core::ECoreError);
}

TEST(Arrondi, ContributionRoundingIsHalfEvenBesideIt) {
    struct Case {
        double v, pair, loin;
    } cases[] = {{1234.5, 1234, 1235}, {10.5, 10, 11}, {11.5, 12, 12},
                 {-2.5, -2, -3},       {2.4, 2, 2},    {2.6, 3, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(ArrondiEntierPair(c.v), c.pair) << c.v;
        EXPECT_EQ(arrondi(c.v, 0), c.loin) << c.v;
    }
}

// Every amount of three decimals from 0.000 to 99 999.999, and its opposite, to 2 and to 3
// decimals: 400 million roundings against the rule worked out on the digits.
TEST(Arrondi, EveryThousandthUpTo100000FollowsTheDecimalRule) {
    Mismatches bad;
    inSlices(100000000, [&](qint64 lo, qint64 hi) {
        for (qint64 i = lo; i < hi; ++i) {
            const double v = double(i) / 1000;
            for (int p : {2, 3}) {
                const double expected = AmountReference::rounded(false, (unsigned __int128)i, 3, p);
                const double got = arrondi(v, p);
                if (!sameDouble(got, expected))
                    bad.add(describe(v, p, got, expected));
                const double expectedNeg = AmountReference::rounded(true, (unsigned __int128)i, 3, p);
                const double gotNeg = arrondi(-v, p);
                if (!sameDouble(gotNeg, expectedNeg))
                    bad.add(describe(-v, p, gotNeg, expectedNeg));
            }
        }
    });
    EXPECT_EQ(bad.count, 0);
    for (const auto& m : bad.first)
        ADD_FAILURE() << m;
}

// A million lines quantity × price × (100 − discount) / 100 computed in doubles, to 2 and to 3
// decimals. Each rounds as the rule applied to the double's exact value says; and every line
// whose exact decimal amount has at most 12 significant digits (what the user typed made it
// so) rounds as that decimal amount does: the noise of the doubles never decides.
TEST(Arrondi, AMillionDocumentLinesFollowTheDecimalRule) {
    AmountReference::LineGenerator gen;
    int bad = 0, decimalLines = 0;
    for (int n = 0; n < 1000000 && bad < 10; ++n) {
        const AmountReference::Line l = gen.next();
        const double v = l.montant();
        const bool shortDecimal = AmountReference::significantDigits(l.exact()) <= 12;
        decimalLines += shortDecimal;
        for (int p : {2, 3}) {
            const double got = arrondi(v, p);
            double expected = AmountReference::rounded(v, p);
            if (sameDouble(got, expected) && shortDecimal)
                expected = AmountReference::rounded(false, l.exact(), 10, p);
            if (!sameDouble(got, expected)) {
                ++bad;
                ADD_FAILURE() << "line " << n << " (" << l.quantite << ", " << l.prix << ", " << l.remise
                              << "): " << describe(v, p, got, expected);
            }
        }
    }
    EXPECT_GT(decimalLines, 500000);
}

TEST(TextHelpers, MonthsFillsMailAndDurations) {
    EXPECT_EQ(LibelleMois(2), "Février");
    EXPECT_EQ(LibelleMois(8), "Aout");
    EXPECT_EQ(LibelleMois(13), "");
    EXPECT_EQ(LibelleMoisDate(QDate(2024, 12, 3)), "Décembre");
    EXPECT_EQ(StrFill(" 42 ", 5), "00042");
    EXPECT_EQ(StrFill("123456", 3), "123456");
    EXPECT_EQ(StrFillEntier(7, 3), "007");
    for (const char* valide : {"a@b.fr", "a@bc.de", "jean.dupont@mail.atelier-lune.fr", "é@exemple.fr"})
        EXPECT_TRUE(EmailValide(QString::fromUtf8(valide))) << valide;
    for (const char* refusee : {"", "a@bcdef", "a@bcde.f", "@b.fr", "a@.fr", "a@b..fr", "a@b.fr.", "a b@c.fr",
                                "a@b@c.fr", "a@b.fr "})
        EXPECT_FALSE(EmailValide(QString::fromUtf8(refusee))) << refusee;
    EXPECT_EQ(ConvIntHH(3600), "1 h");
    EXPECT_EQ(ConvIntHH(3660), "1 h et 1 min");
    EXPECT_EQ(ConvIntHH(7200), "2 heures");
    EXPECT_EQ(ConvIntHH(7260), "2 h et 1 min");
    EXPECT_EQ(ConvIntHH(59), "0 min");
    EXPECT_EQ(ConvIntHH(-4000), "");
    EXPECT_EQ(SupprimerEspaces(" a b "), "ab");
    EXPECT_EQ(RemplacerVirgules("1,5,6"), "1 5 6");
}
