#include "platform/ui/DataAware.h"

#include "platform/context/ApplicationContext.h"
#include "platform/data/DbTypes.h"

#include <QDebug>

namespace {
DataAware::ErrorHandler& daHandler() {
    return AppContext.dataAwareErrors;
}
} // namespace

void DataAware::SetErrorHandler(ErrorHandler handler) {
    daHandler() = std::move(handler);
}

void DataAware::Report(const std::exception& error) {
    if (dynamic_cast<const EAbort*>(&error))
        return;
    if (daHandler()) {
        daHandler()(error);
        return;
    }
    if (auto* db = dynamic_cast<const EDatabaseError*>(&error))
        qWarning().noquote() << db->message();
    else
        qWarning() << error.what();
}

bool DataAware::Guarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        Report(e);
        return false;
    }
}
