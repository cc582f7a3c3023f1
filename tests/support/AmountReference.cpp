#include "support/AmountReference.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace AmountReference {
namespace {

unsigned __int128 refPow10(int n) {
    unsigned __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// n rounded to a multiple of 10^drop, halves up, then divided by it.
unsigned __int128 refDrop(unsigned __int128 n, int drop) {
    if (drop <= 0)
        return n;
    const unsigned __int128 unit = refPow10(drop);
    return (n + unit / 2) / unit;
}

int refLength(unsigned __int128 n) {
    int len = 1;
    while (n >= 10) {
        n /= 10;
        ++len;
    }
    return len;
}

qint64 refPow10i(int n) {
    return qint64(refPow10(n));
}

} // namespace

int significantDigits(unsigned __int128 n) {
    while (n != 0 && n % 10 == 0)
        n /= 10;
    return refLength(n);
}

double rounded(bool negative, unsigned __int128 n, int scale, int decimals) {
    if (n == 0)
        return 0.0;
    const int drop = refLength(n) - 12;
    if (drop > 0) {
        n = refDrop(n, drop);
        scale -= drop;
    }
    if (scale < 0)
        throw std::logic_error("more than 12 integer digits: no reference");
    if (scale > decimals) {
        n = refDrop(n, scale - decimals);
        scale = decimals;
    }
    if (n == 0)
        return 0.0;
    // n has at most 13 digits and 10^scale is exact: the division gives the nearest double.
    const double r = double(qint64(n)) / double(qint64(refPow10(scale)));
    return negative ? -r : r;
}

double rounded(double value, int decimals) {
    const double a = std::fabs(value);
    if (a == 0)
        return 0.0;
    // Every fraction bit of a double is one decimal digit of its exact value.
    const int fractionDigits = std::max(0, 52 - std::ilogb(a));
    std::vector<char> text(size_t(fractionDigits) + 400);
    std::snprintf(text.data(), text.size(), "%.*f", fractionDigits, a);
    // The half-up step at 12 digits looks at the 13th only: 13 significant digits suffice.
    unsigned __int128 n = 0;
    int kept = 0, scale = 0;
    bool afterPoint = false;
    for (const char* c = text.data(); *c; ++c) {
        if (*c == '.') {
            afterPoint = true;
            continue;
        }
        if (kept == 0 && *c == '0') {
            if (afterPoint)
                ++scale;
            continue;
        }
        if (kept < 13) {
            n = n * 10 + unsigned(*c - '0');
            ++kept;
            if (afterPoint)
                ++scale;
        } else if (!afterPoint) {
            n *= 10; // integer digits beyond the 13th keep their weight
        }
    }
    return rounded(value < 0, n, scale, decimals);
}

double Line::montant() const {
    const double q = double(quantite) / 1000;
    const double p = double(prix) / 1000;
    const double d = double(remise) / 100;
    return q * p * (100 - d) / 100;
}

unsigned __int128 Line::exact() const {
    return (unsigned __int128)quantite * (unsigned __int128)prix * (unsigned __int128)(10000 - remise);
}

qint64 LineGenerator::draw() {
    x_ = 48271 * x_ % 2147483647;
    return x_;
}

Line LineGenerator::next() {
    Line l;
    const int qd = int(draw() % 4);
    l.quantite = (1 + draw() % refPow10i(2 + qd)) * refPow10i(3 - qd);
    const int pd = int(2 + draw() % 2);
    l.prix = (1 + draw() % refPow10i(4 + pd)) * refPow10i(3 - pd);
    const int rd = int(draw() % 3);
    l.remise = (draw() % (100 * refPow10i(rd) + 1)) * refPow10i(2 - rd);
    return l;
}

} // namespace AmountReference
