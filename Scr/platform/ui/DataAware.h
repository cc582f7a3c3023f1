#pragma once
#include <exception>
#include <functional>

// How data-aware controls report a failure raised while they write to a dataset (a refused value,
// a failed post). A silent abort (EAbort) is never reported. The programs install a handler that
// shows the message in their error box; without one the message goes to the log.
namespace DataAware {
using ErrorHandler = std::function<void(const std::exception&)>;
void SetErrorHandler(ErrorHandler handler);
void Report(const std::exception& error);
// Runs step; a failure is reported and false returned.
bool Guarded(const std::function<void()>& step);
} // namespace DataAware
