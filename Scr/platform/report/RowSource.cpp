/*
 * Formats field values for printing and serves rows held in memory, giving an invalid QVariant
 * where the row or the field cannot be found.
 */
#include "platform/report/RowSource.h"

#include "platform/core/ValueText.h"

namespace rpt {

QString RowSource::displayText(const QString& field) const {
    return core::formatValue(value(field), displayFormat(field));
}

MemoryRowSource::MemoryRowSource(QStringList fields) : fields_(std::move(fields)) {}

QVariant MemoryRowSource::value(const QString& field) const {
    if (current_ < 0 || current_ >= rows_.size())
        return {};
    const int col = int(fields_.indexOf(field));
    // A row shorter than the field list has no value for its last fields.
    if (col < 0 || col >= rows_[current_].size())
        return {};
    return rows_[current_][col];
}

} // namespace rpt
