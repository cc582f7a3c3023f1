#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace rpt {

// The rows a report's detail band prints, read forward: first, then next until eof. A dataset
// adapter implements it over the program's datasets; the report only reads the current row.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The value of a field of the current row; an invalid QVariant for an unknown field.
    virtual QVariant value(const QString& field) const = 0;
    // The field's own display picture.
    virtual QString displayFormat(const QString& field) const {
        Q_UNUSED(field);
        return {};
    }
    // The text of a field that a data text without a picture of its own prints: the value
    // through the field's display picture (platform/core pictures).
    virtual QString displayText(const QString& field) const;
};

// Rows held in memory, each a list of values in the order of the field names.
class MemoryRowSource : public RowSource {
public:
    explicit MemoryRowSource(QStringList fields = {});
    void setFields(const QStringList& fields) { fields_ = fields; }
    void addRow(const QVariantList& values) { rows_.append(values); }
    void clear() { rows_.clear(); }
    int rowCount() const { return int(rows_.size()); }
    int currentRow() const { return current_; }

    void first() override { current_ = 0; }
    void next() override {
        if (current_ < rows_.size())
            ++current_;
    }
    bool eof() const override { return current_ >= rows_.size(); }
    QVariant value(const QString& field) const override;

private:
    QStringList fields_;
    QList<QVariantList> rows_;
    int current_ = 0;
};

} // namespace rpt
