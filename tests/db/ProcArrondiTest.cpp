// The database's ARRONDI gives, for every value, the very double that the program's arrondi
// gives, and both follow the rule of amounts worked out on the digits (support/
// AmountReference): 12 significant digits, then halves away from zero at the decimals.
#include "ProcTestSupport.h"

#include "common/core/UPaiCom1.h"
#include "platform/data/FirebirdDriver.h"
#include "support/AmountReference.h"

#include <QElapsedTimer>
#include <algorithm>
#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace {

bool sameDouble(double a, double b) {
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b) || (std::isnan(a) && std::isnan(b));
}

double dbArrondi(ProcDb& t, double v, int p) {
    return t.scalar(QStringLiteral("SELECT ARRONDI(:V, :P) FROM RDB$DATABASE"), {{"V", v}, {"P", p}})
        .toDouble();
}

// Every value lo/1000 .. (hi-1)/1000 (negated when asked) rounded by ARRONDI to `decimals`,
// compared inside the database with the rule worked out on the integer of thousandths; the
// rows that differ come back.
QString arrondiSweep(qint64 lo, qint64 hi, int decimals, bool negative) {
    // The reference: i thousandths to `decimals` decimals, halves up (at most 8 digits, so
    // the 12-digit step keeps them all).
    const QString reference = decimals >= 3
                                  ? QStringLiteral("R = I / 1000e0;")
                                  : QStringLiteral("M = %1; Q = I / M; IF (2 * (I - Q * M) >= M) THEN "
                                                   "Q = Q + 1; R = Q / %2e0;")
                                        .arg(qint64(std::pow(10, 3 - decimals)))
                                        .arg(qint64(std::pow(10, decimals)));
    return QStringLiteral(R"sql(EXECUTE BLOCK RETURNS (I BIGINT, X DOUBLE PRECISION, R DOUBLE PRECISION) AS
DECLARE M BIGINT;
DECLARE Q BIGINT;
DECLARE S INTEGER = %4;
BEGIN
  I = %1;
  WHILE (I < %2) DO
  BEGIN
    X = ARRONDI(S * (I / 1000e0), %3);
    %5
    IF (X <> S * R) THEN
      SUSPEND;
    I = I + 1;
  END
END)sql")
        .arg(lo)
        .arg(hi)
        .arg(decimals)
        .arg(negative ? -1 : 1)
        .arg(reference);
}

struct SweepRange {
    qint64 lo, hi;
    int decimals;
    bool negative;
};

// Runs the sweeps in parallel, one attachment per slice, and returns the mismatches.
QStringList runSweeps(TestDatabase& tdb, const std::vector<SweepRange>& ranges) {
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<SweepRange> slices;
    for (const SweepRange& r : ranges)
        for (unsigned k = 0; k < threads; ++k)
            slices.push_back({r.lo + (r.hi - r.lo) * k / threads, r.lo + (r.hi - r.lo) * (k + 1) / threads,
                              r.decimals, r.negative});
    std::vector<std::unique_ptr<FbDriver::FbConnection>> connections;
    for (unsigned k = 0; k < threads; ++k)
        connections.push_back(tdb.attach());
    std::vector<QStringList> found(threads);
    std::vector<std::string> failures(threads);
    std::vector<std::thread> workers;
    for (unsigned k = 0; k < threads; ++k)
        workers.emplace_back([&, k] {
            try {
                for (size_t s = k; s < slices.size(); s += threads) {
                    const SweepRange& r = slices[s];
                    auto st =
                        connections[k]->prepare(arrondiSweep(r.lo, r.hi, r.decimals, r.negative), false);
                    st->open();
                    QVariant row[3];
                    while (st->fetch(row) && found[k].size() < 10)
                        found[k] << QStringLiteral("ARRONDI(%1%2, %3) = %4, expected %5")
                                        .arg(r.negative ? "-" : "")
                                        .arg(row[0].toLongLong() / 1000.0, 0, 'f', 3)
                                        .arg(r.decimals)
                                        .arg(row[1].toDouble(), 0, 'g', 17)
                                        .arg(row[2].toDouble() * (r.negative ? -1 : 1), 0, 'g', 17);
                }
            } catch (const std::exception& e) {
                failures[k] = e.what();
            }
        });
    for (auto& w : workers)
        w.join();
    QStringList all;
    for (unsigned k = 0; k < threads; ++k) {
        EXPECT_EQ(failures[k], "");
        all << found[k];
    }
    return all;
}

} // namespace

// The named cases, and the values that cannot be rounded, give the same double in the
// database as in the program.
TEST(ProcArrondi, SameDoubleAsTheProgramOnNamedCases) {
    ProcDb t;
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.29,
                             0.57,
                             0.58,
                             100.29,
                             -100.58,
                             1.005,
                             -2.345,
                             2.675,
                             0.125,
                             -0.125,
                             733.885,
                             733.8849999999993,
                             (1 - (100 - 10) / 100.0) * 7338.85,
                             2.3449996,
                             2.344999,
                             2.9996,
                             0.0005,
                             0.99995,
                             0.0049999,
                             0.005,
                             12.0,
                             2.5,
                             -2.5,
                             0.1 + 0.2,
                             100.0 / 3.0,
                             0.49999999999999994,
                             12345678901.234,
                             12345678901.25,
                             123456789012.5,
                             99999999999.995,
                             1e12 + 0.5,
                             -4503599627370495.5,
                             99999999e6,
                             1e300,
                             -0.0,
                             -0.001,
                             1e-300,
                             5e-324,
                             inf,
                             -inf};
    for (double v : values)
        for (int p : {0, 1, 2, 3, 9, -1, 10}) {
            const double expected = arrondi(v, p);
            const double got = dbArrondi(t, v, p);
            EXPECT_TRUE(sameDouble(got, expected))
                << "ARRONDI(" << v << ", " << p << ") = " << got << ", arrondi gives " << expected;
        }
    // what the rounding was asked to correct
    EXPECT_EQ(dbArrondi(t, 2.3449996, 2), 2.34);
    EXPECT_EQ(dbArrondi(t, 0.29, 2), 0.29);
    EXPECT_EQ(dbArrondi(t, 100.29, 2), 100.29);
    EXPECT_EQ(dbArrondi(t, 733.8849999999993, 2), 733.89);
    EXPECT_EQ(dbArrondi(t, 2.675, 2), 2.68);
    EXPECT_EQ(dbArrondi(t, 99999999e6, 2), 99999999e6);
    EXPECT_TRUE(t.scalar("SELECT ARRONDI(NULL, 2) FROM RDB$DATABASE").isNull());
}

TEST(ProcArrondi, NotANumberComesBackUnchanged) {
    ProcDb t;
    EXPECT_TRUE(std::isnan(dbArrondi(t, std::numeric_limits<double>::quiet_NaN(), 2)));
}

// Inside the database, every amount of three decimals from 0.000 to 9 999.999 to 2 decimals,
// every one from -0.000 to -999.999 to 2 decimals and from 0.000 to 999.999 to 3 decimals,
// against the rule worked out on the integer of thousandths. Through PSQL a value costs about
// 3 µs of one core, so the suite sweeps 12 million values here and the whole range up to
// 99 999.999 in C++ (test_common); BRV_FULL_ARRONDI_SWEEP=1 sweeps every value from 0.000 to
// 99 999.999 through the database too, to 2 and to 3 decimals and negated to 2 (300 million
// values, some minutes on four cores).
TEST(ProcArrondi, EveryThousandthOfTheSweepFollowsTheDecimalRule) {
    TestDatabase tdb;
    const bool full = qEnvironmentVariableIntValue("BRV_FULL_ARRONDI_SWEEP") != 0;
    const std::vector<SweepRange> ranges =
        full
            ? std::vector<SweepRange>{{0, 100000000, 2, false},
                                      {0, 100000000, 3, false},
                                      {0, 100000000, 2, true}}
            : std::vector<SweepRange>{{0, 10000000, 2, false}, {0, 1000000, 2, true}, {0, 1000000, 3, false}};
    qint64 count = 0;
    for (const SweepRange& r : ranges)
        count += r.hi - r.lo;
    QElapsedTimer timer;
    timer.start();
    const QStringList bad = runSweeps(tdb, ranges);
    std::printf("ARRONDI over %lld values inside the database: %.1f s\n", count, timer.elapsed() / 1000.0);
    EXPECT_TRUE(bad.isEmpty()) << bad.join(QLatin1Char('\n')).toStdString();
}

// A million document lines quantity × price × (100 − discount) / 100, generated and computed
// inside the database with the same steps as AmountReference::LineGenerator: the same doubles,
// and ARRONDI gives what arrondi gives, to 2 and to 3 decimals; arrondi itself follows the rule.
TEST(ProcArrondi, AMillionDocumentLinesRoundAsInTheProgram) {
    ProcDb t;
    auto st = t.db().prepare(
        QStringLiteral(
            R"sql(EXECUTE BLOCK RETURNS (V DOUBLE PRECISION, X2 DOUBLE PRECISION, X3 DOUBLE PRECISION) AS
DECLARE X BIGINT = %1;
DECLARE NB INTEGER = 0;
DECLARE QD INTEGER;
DECLARE PD INTEGER;
DECLARE RD INTEGER;
DECLARE Q DOUBLE PRECISION;
DECLARE P DOUBLE PRECISION;
DECLARE D DOUBLE PRECISION;
BEGIN
  WHILE (NB < 1000000) DO
  BEGIN
    X = MOD(48271 * X, 2147483647);
    QD = MOD(X, 4);
    X = MOD(48271 * X, 2147483647);
    Q = (1 + MOD(X, DECODE(QD, 0, 100, 1, 1000, 2, 10000, 100000))) * DECODE(QD, 0, 1000, 1, 100, 2, 10, 1) / 1000e0;
    X = MOD(48271 * X, 2147483647);
    PD = 2 + MOD(X, 2);
    X = MOD(48271 * X, 2147483647);
    P = (1 + MOD(X, DECODE(PD, 2, 1000000, 10000000))) * DECODE(PD, 2, 10, 1) / 1000e0;
    X = MOD(48271 * X, 2147483647);
    RD = MOD(X, 3);
    X = MOD(48271 * X, 2147483647);
    D = MOD(X, 100 * DECODE(RD, 0, 1, 1, 10, 100) + 1) * DECODE(RD, 0, 100, 1, 10, 1) / 100e0;
    V = Q * P * (100 - D) / 100;
    X2 = ARRONDI(V, 2);
    X3 = ARRONDI(V, 3);
    SUSPEND;
    NB = NB + 1;
  END
END)sql")
            .arg(AmountReference::LineGenerator::kSeed),
        false);
    st->open();
    AmountReference::LineGenerator gen;
    QVariant row[3];
    int n = 0, bad = 0;
    while (st->fetch(row)) {
        const AmountReference::Line l = gen.next();
        const double v = l.montant();
        if (!sameDouble(row[0].toDouble(), v)) {
            ADD_FAILURE() << "line " << n << ": the database computes " << row[0].toDouble()
                          << ", the program " << v;
            break;
        }
        for (int p : {2, 3}) {
            const double inDb = row[p - 1].toDouble();
            const double expected = arrondi(v, p);
            if ((!sameDouble(inDb, expected) || !sameDouble(expected, AmountReference::rounded(v, p))) &&
                ++bad <= 10)
                ADD_FAILURE() << "line " << n << ": ARRONDI(" << v << ", " << p << ") = " << inDb
                              << ", arrondi " << expected << ", the rule " << AmountReference::rounded(v, p);
        }
        ++n;
    }
    EXPECT_EQ(n, 1000000);
    EXPECT_EQ(bad, 0);
}

// One absurd line (1 000 000 × 99 999 999) can no longer make MAJ_MONTANT fail: its total is
// stored as it is, and the other documents' totals are brought up to date with it.
TEST(ProcArrondi, AnAbsurdLineDoesNotStopTheTotalsOfTheOtherDocuments) {
    ProcDb t;
    for (const char* num : {"FA-ABSURDE", "FA-NORMALE"})
        t.exec(QStringLiteral(
                   "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_TYPE_REMISE, DF_REMISE, REM_FID, DF_REGLEE, "
                   "ID_EXERCICE, DF_MONTANT) VALUES (:N, 'FA', 'A', 0, 'F', 'F', 1, 0)"),
               {{"N", num}});
    auto ligne = [&](const char* num, double pu, double qte) {
        t.exec(
            QStringLiteral("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_PU, ART_QTE, DF_TYPE_REMISE, "
                           "DF_REMISE, TYPE_ART) VALUES (:N, 'FA', 1, :PU, :Q, 'A', 0, 'Biens')"),
            {{"N", num}, {"PU", pu}, {"Q", qte}});
    };
    ligne("FA-ABSURDE", 99999999, 1000000);
    ligne("FA-NORMALE", 12.5, 3);
    t.call("MAJ_MONTANT");
    auto stored = [&](const char* num) {
        return t.scalar("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :N", {{"N", num}}).toDouble();
    };
    EXPECT_EQ(stored("FA-ABSURDE"), 99999999e6);
    EXPECT_EQ(stored("FA-NORMALE"), 37.5);
    // later saves keep their totals up to date
    t.exec("UPDATE LIGNE_DF SET ART_QTE = 4 WHERE DF_NUM = 'FA-NORMALE'");
    t.call("MAJ_MONTANT");
    EXPECT_EQ(stored("FA-NORMALE"), 50.0);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM MAJ_MONTANT_FACTDEV").toInt(), 0);
}
