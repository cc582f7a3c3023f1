#pragma once
#include <QString>

namespace core {

// A number through a Delphi numeric picture, French conventions (decimal comma): "0" a digit
// always printed, "#" a digit printed when significant, the first "." the decimal separator,
// "," anywhere in the integer part asks for a blank every three digits, text in quotes and
// every other character printed as it stands. Up to three sections separated by ";":
// positive, negative (which prints no minus sign of its own) and zero; an empty or missing
// section falls back on the first one, and then a negative value gets a leading "-". The zero
// section serves every value that shows as zero, and a value that shows as zero never gets a
// minus sign. A blank of the picture inside the integer digits prints only once a digit has
// printed on its left, so "### ##0.00" gives "5,00" and "1 250,00".
// The value is rounded by the rounding of amounts (Rounding.h) to the picture's decimals, so
// that a text always shows what arrondi keeps: 2.675 with "0.00" gives "2,68". An empty
// picture gives the general text (floatText). Infinity, NaN and a picture of more than
// kMaxDecimals decimals raise ECoreError.
QString formatFloat(const QString& picture, double value);

// The picture of a unit price: "### ##0.00;-### ##0.00;0.00", with three decimals when the
// settings give prices three ("6 × 91,375" prints its price whole).
QString picturePrixUnitaire(bool troisDecimales);

// A number in general form: at most 15 significant digits, decimal comma ("12,5", "0,3").
QString floatText(double value);

} // namespace core
