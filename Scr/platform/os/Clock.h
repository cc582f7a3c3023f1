#pragma once
#include <QDateTime>

// The one clock the program asks for the current date and time, so that date-driven rules
// can be tested on a fixed day.
namespace Clock {
QDateTime now();
QDate today();
// Tests only: freeze the clock at a moment, or let it run again.
void setFixed(const QDateTime& moment);
void reset();
} // namespace Clock
