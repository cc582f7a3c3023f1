#include "platform/os/Clock.h"

#include "platform/context/ApplicationContext.h"

namespace Clock {
QDateTime now() {
    const QDateTime t = AppContext.fixedNow.isValid() ? AppContext.fixedNow : QDateTime::currentDateTime();
    // The civil date and time, carried like the database's timestamps (a time spec without
    // daylight-saving changes), so that the two compare and subtract as the user reads them.
    return QDateTime(t.date(), t.time(), Qt::UTC);
}
QDate today() {
    return now().date();
}
} // namespace Clock
