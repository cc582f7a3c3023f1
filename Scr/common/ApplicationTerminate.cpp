/*
 * Keeps an atomic stop flag and a replaceable handler: a request raises the flag first, then runs
 * the handler or, without one, leaves the Qt event loop with code 0.
 */
#include "common/ApplicationTerminate.h"

#include <QCoreApplication>
#include <atomic>

namespace Application {

namespace {
std::atomic<bool> gTerminated{false};
std::function<void()>& terminateHandler() {
    static std::function<void()> h;
    return h;
}
} // namespace

void Terminate() {
    gTerminated = true;
    if (terminateHandler())
        terminateHandler()();
    else if (QCoreApplication::instance())
        QCoreApplication::exit(0);
}

bool Terminated() {
    return gTerminated;
}
void ResetTerminated() {
    gTerminated = false;
}
void SetTerminateHandler(std::function<void()> handler) {
    terminateHandler() = std::move(handler);
}

} // namespace Application
