#include "platform/os/Clock.h"

namespace {
QDateTime gClockFixed;
}

namespace Clock {
QDateTime now() {
    return gClockFixed.isValid() ? gClockFixed : QDateTime::currentDateTime();
}
QDate today() {
    return now().date();
}
void setFixed(const QDateTime& moment) {
    gClockFixed = moment;
}
void reset() {
    gClockFixed = QDateTime();
}
} // namespace Clock
