#pragma once
#include <QDateTime>

// The one clock the program asks for the current date and time, so that date-driven rules
// can be tested on a fixed day: a test stops it through the application context (fixedNow).
namespace Clock {
QDateTime now();
QDate today();
} // namespace Clock
