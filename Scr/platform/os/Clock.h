#pragma once
#include <QDateTime>

// The one clock the program asks for the current date and time, so that date-driven rules
// can be tested on a fixed day: a test stops it through the application context (fixedNow).
// It gives the civil date and time as a Qt::UTC value, the way the data layer carries the
// database's timestamps, so that the two compare and subtract as the user reads them.
namespace Clock {
QDateTime now();
QDate today();
} // namespace Clock
