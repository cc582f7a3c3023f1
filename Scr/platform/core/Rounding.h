#pragma once
#include "platform/core/CoreError.h"

#include <QtGlobal>

// The rounding of amounts, decided on the decimal digits a user would see and never on the
// noise of binary arithmetic:
//   1. the value is taken to 12 significant digits (halves away from zero, on its exact
//      binary value), which wipes out the noise of a few operations on doubles
//      (733.8849999999993, 10 % of 7 338.85 computed in doubles, becomes 733.885);
//   2. that decimal number is rounded to the decimals asked for, halves away from zero
//      (733.885 → 733.89, 2.675 → 2.68, -2.345 → -2.35, 0.29 stays 0.29).
// When 12 significant digits stop before the last decimal asked for (11 integer digits and
// 2 decimals asked), the value keeps its 12 significant digits: 12 345 678 901.234 at 2
// decimals gives 12 345 678 901.2. Zero, in either sign, and a value rounded to zero give +0.
// A value with no fractional part is returned as it is, whatever its size. A value of
// 10^12 or more with a fractional part cannot be rounded without losing integer digits, nor
// can infinity or NaN: ECoreError. Every step is exact and the database's ARRONDI
// (procedures/20_montants.sql) takes the very same steps, so that both give the same double.

namespace core {

// The decimals the rounding handles (amounts use 0, 2 and 3).
inline constexpr int kMaxDecimals = 9;
// From this magnitude on, a value with a fractional part cannot be rounded.
inline constexpr double kRoundingLimit = 1e12;

// The magnitude of a rounded value as digits × 10^-decimals, decimals never above the
// decimals asked for (fewer when step 1 stopped before them).
struct Decimal {
    qint64 digits = 0;
    int decimals = 0;
};

// |value| rounded by the rule above; raises ECoreError when it cannot be rounded (an integer
// of 10^12 or more too, as its digits may not fit).
Decimal roundDecimal(double value, int decimals);

// value rounded by the rule above; raises ECoreError when it cannot be rounded.
double roundHalfAway(double value, int decimals);

// value rounded to an integer by the same rule; raises ECoreError beyond the 64-bit range.
qint64 roundToInteger(double value);

} // namespace core
