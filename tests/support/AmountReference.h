#pragma once
#include <QtGlobal>

// The rounding rule of amounts worked out on decimal digits alone, apart from the program's
// routine, for the tests of arrondi and of the database's ARRONDI: an exact decimal
// n × 10^-scale is taken to 12 significant digits, then to `decimals` decimals, halves away
// from zero each time. The result is the double nearest to that decimal (+0 for zero).
namespace AmountReference {

double rounded(bool negative, unsigned __int128 n, int scale, int decimals);
// The rule applied to a double's own exact binary value (glibc prints it digit for digit).
double rounded(double value, int decimals);
// The significant digits of n (trailing zeros left out).
int significantDigits(unsigned __int128 n);

// Random document lines, the same on every run, as users type them: a quantity of 0 to 3
// decimals (up to 100), a unit price of 2 or 3 decimals (up to 10 000), a discount of 0 to 2
// decimals (0 to 100 %), each drawn as its number of decimals, then its digits. The
// generator is the "minimal standard" one (x ← 48271 x mod 2^31 − 1), which PSQL computes
// with the same BIGINT steps; each line takes six draws.
struct Line {
    qint64 quantite, prix, remise; // thousandths, thousandths, hundredths of a percent
    // The line amount as the program computes it in doubles.
    double montant() const;
    // The same amount as an exact decimal: digits × 10^-10.
    unsigned __int128 exact() const;
};

class LineGenerator {
public:
    static constexpr qint64 kSeed = 20240607;
    Line next();

private:
    qint64 draw();
    qint64 x_ = kSeed;
};

} // namespace AmountReference
