#pragma once
#include "platform/report/RowSource.h"

class TDataSet;

namespace rpt {

// The rows of a dataset as a report's row source: the preparation moves the dataset itself,
// so the fill's events read the row being printed from the dataset as usual. A field the
// dataset does not have reads as no value. A field prints its display text, the very text a
// grid shows (its display format, or its OnGetText handler).
class DataSetRowSource : public RowSource {
public:
    explicit DataSetRowSource(TDataSet& dataset) : ds_(&dataset) {}
    TDataSet& dataSet() const { return *ds_; }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    QString displayFormat(const QString& field) const override;
    QString displayText(const QString& field) const override;

private:
    TDataSet* ds_;
};

} // namespace rpt
