#pragma once
#include <QString>

class QVariant;

namespace core {

// A value as a text prints it: numbers through the number picture (formatFloat; the general
// text for a float and the plain digits for an integer when there is none), dates, times and
// timestamps through the date picture (dateText, timeText, dateTimeText when there is none),
// Booleans as "True" or "False", texts unchanged, null as an empty text. Raises ECoreError as
// formatFloat does.
QString formatValue(const QVariant& value, const QString& picture);

} // namespace core
