/*
 * Ties a dataset to the controls that display it and has typed text written back before a post.
 * Setting another dataset leaves the old one's source list before joining the new one's, then
 * announces state, rows and value so that listeners read everything again. Disabling the source
 * makes State() report dsInactive while the link itself stays.
 */
#include "platform/data/DataSource.h"

#include "platform/data/DataSetCore.h"
#include "platform/data/DataSetInternal.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TDataSource

TDataSource::TDataSource(QObject* parent) : QObject(parent) {}

TDataSet* TDataSource::DataSet() const {
    return dataSet_;
}

TDataSource::~TDataSource() {
    if (dataSet_)
        dataSet_->RemoveSource(this);
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet_ == dataSet)
        return;
    if (dataSet_)
        dataSet_->RemoveSource(this);
    dataSet_ = dataSet;
    if (dataSet)
        dataSet->AddSource(this);
    emit stateChanged();
    emit dataSetChanged();
    emit dataChanged(nullptr);
}

void TDataSource::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    emit stateChanged();
    emit dataSetChanged();
    emit dataChanged(nullptr);
}

void TDataSource::AddUpdateDataListener(QObject* owner, std::function<void()> write) {
    updateDataListeners_.emplace_back(owner, std::move(write));
}

void TDataSource::RunUpdateDataListeners() {
    auto& l = updateDataListeners_;
    l.erase(std::remove_if(l.begin(), l.end(), [](const auto& e) { return !e.first; }), l.end());
    // The writers run from a copy, so one that registers another listener does not disturb the
    // loop; an owner destroyed by an earlier writer is skipped.
    auto listeners = l;
    for (auto& [owner, write] : listeners)
        if (owner)
            write();
}

TDataSetState TDataSource::State() const {
    return dataSet_ && enabled_ ? dataSet_->State() : TDataSetState::dsInactive;
}

bool TDataSource::Edit() {
    if (!dataSet_ || !dataSet_->Active())
        return false;
    if (autoEdit_ && dataSet_->State() == TDataSetState::dsBrowse)
        dataSet_->Edit();
    return brv_data::IsEditing(dataSet_->State());
}
