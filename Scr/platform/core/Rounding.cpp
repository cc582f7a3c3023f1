#include "platform/core/Rounding.h"

#include <cmath>

namespace core {
namespace {

// Powers of ten, each an exact double up to 10^22 and an exact 64-bit integer up to 10^13.
constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr qint64 kIntPow10[14] = {
    1LL,        10LL,        100LL,        1000LL,        10000LL,        100000LL,        1000000LL,
    10000000LL, 100000000LL, 1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL};
// 2^27 + 1: splits a double into two halves whose products with another half are exact.
constexpr double kSplit = 134217729.0;

// What the rounded product p = a * b dropped: a * b == p + error exactly (Dekker's product,
// plain operations only, so that PSQL can compute it step for step).
double productError(double a, double b, double p) {
    const double ca = kSplit * a;
    const double ah = ca - (ca - a);
    const double al = a - ah;
    const double cb = kSplit * b;
    const double bh = cb - (cb - b);
    const double bl = b - bh;
    return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

void checkDecimals(int decimals) {
    if (decimals < 0 || decimals > kMaxDecimals)
        throw ECoreError(QStringLiteral("Nombre de décimales incorrect : %1").arg(decimals));
}

void checkFinite(double value) {
    if (!std::isfinite(value))
        throw ECoreError(QStringLiteral("Opération impossible sur un nombre infini ou indéfini"));
}

[[noreturn]] void tooLarge(double value) {
    throw ECoreError(QStringLiteral("Opération impossible, nombre trop grand : %1").arg(value, 0, 'g', 17));
}

} // namespace

Decimal roundDecimal(double value, int decimals) {
    checkDecimals(decimals);
    checkFinite(value);
    const double a = std::fabs(value);
    if (a >= kRoundingLimit)
        tooLarge(value);
    if (a == std::floor(a))
        return {qint64(a), 0};
    // k: the decimals of 12 significant digits.
    int k;
    if (a >= 1) {
        int e = 0;
        while (e < 11 && a >= kPow10[e + 1])
            ++e;
        k = 11 - e;
    } else {
        // Below a tenth of the last decimal, 12 digits cannot reach half of it.
        if (a * kPow10[decimals + 1] < 1)
            return {};
        k = 12;
        while (a * kPow10[k - 11] < 1)
            ++k;
    }
    // Step 1: n = a × 10^k to the nearest integer, halves up, on the exact product.
    const double b = kPow10[k];
    const double p = a * b;
    const double error = productError(a, b, p);
    const double whole = std::floor(p);
    qint64 n = qint64(whole);
    if ((p - whole) - 0.5 >= -error)
        ++n;
    if (k <= decimals)
        return {n, k};
    // Step 2: drop the digits beyond the decimals asked for, halves up.
    const qint64 m = kIntPow10[k - decimals];
    qint64 q = n / m;
    if (2 * (n - q * m) >= m)
        ++q;
    return {q, decimals};
}

double roundHalfAway(double value, int decimals) {
    checkDecimals(decimals);
    checkFinite(value);
    if (value == 0)
        return 0.0;
    const double a = std::fabs(value);
    if (a == std::floor(a))
        return value;
    const Decimal d = roundDecimal(value, decimals);
    const double r = double(d.digits) / kPow10[d.decimals];
    if (r == 0)
        return 0.0;
    return value < 0 ? -r : r;
}

qint64 roundToInteger(double value) {
    const double r = roundHalfAway(value, 0);
    if (!(std::fabs(r) < 9223372036854775808.0))
        tooLarge(value);
    return qint64(r);
}

} // namespace core
