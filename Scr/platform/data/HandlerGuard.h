#pragma once
#include <functional>
#include <utility>
#include <vector>

class TDataSet;
class TField;

// Detaches handlers for a scope and puts them back when it ends, also on an exception:
//   THandlerGuard guard;
//   guard.Detach(ds.BeforePost);
//   guard.DetachFieldEvents(ds.FieldByName("ART_PU"));
//   guard.DisableControls(ds);
// Handlers are restored in the reverse order of detaching.

class THandlerGuard {
public:
    THandlerGuard() = default;
    THandlerGuard(const THandlerGuard&) = delete;
    THandlerGuard& operator=(const THandlerGuard&) = delete;
    ~THandlerGuard();

    template <class Handler> void Detach(Handler& handler) {
        Handler saved = std::move(handler);
        handler = nullptr;
        restore_.push_back([&handler, saved = std::move(saved)]() mutable { handler = std::move(saved); });
    }
    // OnChange and OnValidate (and the text handlers when asked).
    void DetachFieldEvents(TField& field, bool textHandlers = false);
    // Every event of the dataset (not those of its fields).
    void DetachDataSetEvents(TDataSet& dataSet);
    // DisableControls now, EnableControls at the end.
    void DisableControls(TDataSet& dataSet);
    // Any other step to run at the end (an index to put back, a filter to remove).
    void AtExit(std::function<void()> step) { restore_.push_back(std::move(step)); }
    void RestoreNow();

private:
    std::vector<std::function<void()>> restore_;
};
