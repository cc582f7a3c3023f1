/*
 * Passes each call straight to the dataset and caches nothing, so fields are looked up by name
 * every time.
 */
#include "platform/report/DataSetRowSource.h"

#include "platform/data/Dataset.h"

namespace rpt {

void DataSetRowSource::first() {
    ds_->First();
}

void DataSetRowSource::next() {
    ds_->Next();
}

bool DataSetRowSource::eof() const {
    // An inactive or empty dataset counts as finished.
    return !ds_->Active() || ds_->IsEmpty() || ds_->Eof();
}

QVariant DataSetRowSource::value(const QString& field) const {
    const TField* f = ds_->FindField(field);
    if (!f)
        return {};
    // A null and an unknown field both give an invalid QVariant.
    return f->IsNull() ? QVariant() : f->Value();
}

QString DataSetRowSource::displayFormat(const QString& field) const {
    const TField* f = ds_->FindField(field);
    return f ? f->DisplayFormat() : QString();
}

QString DataSetRowSource::displayText(const QString& field) const {
    const TField* f = ds_->FindField(field);
    return f ? f->DisplayText() : QString();
}

} // namespace rpt
