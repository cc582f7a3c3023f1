#include "platform/ui/Application.h"

#include "platform/data/DbTypes.h"
#include "platform/ui/DataAware.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    return Deliver([&] { return QApplication::notify(receiver, event); });
}

bool TApplication::Deliver(const std::function<bool()>& delivery) {
    try {
        return delivery();
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        DataAware::Report(e);
        return false;
    }
}
