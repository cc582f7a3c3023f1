#pragma once
#include <QColor>
#include <QString>

class QDate;
class QVariant;

namespace rpt {

// A number formatted with a Delphi numeric picture, French conventions (decimal comma):
// "0" a digit always printed, "#" a digit printed when significant, the first "." the decimal
// separator, "," anywhere in the integer part asks for a blank every three digits, text in
// quotes and every other character printed as it stands. Up to three sections separated by ";":
// positive, negative (which prints no minus sign of its own) and zero; an empty or missing
// section falls back on the first one, and then a negative value gets a leading "-".
// A blank of the picture inside the integer digits prints only once a digit has printed on its
// left, so "### ##0.00" gives "5,00" and "1 250,00". Halves are rounded away from zero on the
// 15-digit decimal value, as the amounts are everywhere else.
QString formatFloat(const QString& picture, double value);

// Dates on documents: "dd/MM/yyyy".
QString formatDate(const QDate& date);

// A date and time through a Delphi date picture: d, dd, m, mm, yy, yyyy in any case, h, hh,
// n, nn (minutes), s, ss; an m or mm that follows an hour prints the minutes; quoted text and
// other characters as they stand. "DD/MM/YYYY" gives "07/03/2024", "DD/MM/YYYY HH:MM:SS"
// "07/03/2024 09:05:02".
QString formatDateTime(const QString& picture, const QDateTime& value);

// A value as a data text prints it: numbers through the picture (or with a decimal comma when
// there is none), dates through a date picture (dd/mm/yyyy when there is none), texts
// unchanged, null as an empty text.
QString formatValue(const QVariant& value, const QString& picture);

// A colour as the program stores it: an integer written blue byte first ($F4F3F3 is red 243,
// green 243, blue 244).
QColor fromTColor(quint32 tcolor);

} // namespace rpt
