#include "common/core/ApplicationTerminate.h"

#include "platform/context/ApplicationContext.h"

#include <QCoreApplication>

namespace Application {

void Terminate() {
    AppContext.terminated = true;
    if (AppContext.terminateHandler)
        AppContext.terminateHandler();
    else if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

bool Terminated() {
    return AppContext.terminated;
}

} // namespace Application
