#include "platform/os/Clock.h"

#include "platform/context/ApplicationContext.h"

namespace Clock {
QDateTime now() {
    return AppContext.fixedNow.isValid() ? AppContext.fixedNow : QDateTime::currentDateTime();
}
QDate today() {
    return now().date();
}
} // namespace Clock
