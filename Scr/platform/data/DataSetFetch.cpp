#include "platform/data/DataSetCore.h"

#include "platform/data/DataSetInternal.h"

#include <algorithm>
#include <climits>
#include <exception>

// Rows read on demand: a subclass over a cursor hands the rows over in batches (InternalFetch);
// they join the natural order and, when visible, the end of the view. While a batch is read and
// joined (fetching_), the handlers it runs (calculated fields, the filter) cannot start another:
// the rows they would add would move the rows being joined.

void TDataSet::InternalFetch(int) {
    rowsPending_ = false;
}

void TDataSet::JoinOrder(size_t first) {
    const size_t end = rows_.size();
    if (first >= end)
        return;
    order_.reserve(order_.size() + (end - first));
    for (size_t r = first; r < end; ++r)
        order_.push_back(int(r));
    if (HasCalcFields())
        for (size_t r = first; r < end; ++r)
            CalculateFields(rows_[r].values);
}

void TDataSet::ReadMoreRows(int count) {
    const size_t first = rows_.size();
    try {
        InternalFetch(count);
    } catch (...) {
        rowsPending_ = false; // the cursor went with its error; the rows read before it stay
        JoinOrder(first);
        throw;
    }
    JoinOrder(first);
}

size_t TDataSet::ShowArrivedRows(size_t first) {
    const size_t shown = view_.size();
    for (size_t r = first; r < rows_.size(); ++r)
        if (RowVisible(int(r)))
            view_.push_back(int(r));
    return view_.size() - shown;
}

int TDataSet::FetchRows(int count) {
    if (!rowsPending_ || fetching_ || !Active())
        return 0;
    const size_t shown = view_.size();
    if (HasOrder()) {
        // An order may put any row anywhere: it is built on every row (RebuildView reads them).
        RebuildView(true);
        Notify(NotifyKind::DataSetChange);
        return int(view_.size()) - int(shown);
    }
    const size_t first = rows_.size();
    std::exception_ptr failed;
    {
        brv_data::FlagKeeper busy(fetching_, true);
        try {
            ReadMoreRows(count);
        } catch (...) {
            failed = std::current_exception();
        }
        ShowArrivedRows(first);
    }
    const bool grown = view_.size() > shown;
    // Rows arriving in a view that had none: the cursor lands on the first, as after an open.
    const bool placed = grown && cursor_ < 0 && state_ == TDataSetState::dsBrowse;
    if (placed) {
        cursor_ = 0;
        bof_ = true;
        eof_ = false;
    }
    if (grown)
        Notify(NotifyKind::RowsFetched);
    if (placed)
        Notify(NotifyKind::RecordChange);
    if (failed)
        std::rethrow_exception(failed);
    return int(view_.size() - shown);
}

bool TDataSet::EnsureVisibleRows(size_t count) {
    while (view_.size() < count && rowsPending_ && !fetching_ && Active())
        FetchRows(int(std::clamp<size_t>(count - view_.size(), kFetchBatch, size_t(INT_MAX))));
    return view_.size() >= count;
}

int TDataSet::FetchMore() {
    const size_t shown = view_.size();
    while (view_.size() == shown && rowsPending_ && !fetching_ && Active())
        FetchRows(kFetchBatch);
    return int(view_.size() - shown);
}

void TDataSet::FetchAll() {
    while (rowsPending_ && !fetching_ && Active())
        FetchRows(0);
}
