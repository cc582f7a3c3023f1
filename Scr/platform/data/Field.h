#pragma once
#include "platform/data/DataSetTypes.h"
#include "platform/data/DbTypes.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <vector>

// Fields: the definitions a dataset declares when it opens, and the fields that read and write
// the values of its current row.
// A string field's Size counts characters and a datetime field holds wall-clock values
// (DbValues.h): whatever is set is cut to the width or brought to that form.

// Splits "A;B" field lists (blanks around names ignored, empty entries dropped).
QStringList SplitFieldNames(const QString& fieldNames);

// Orders two values of a field type (null first); strings optionally without case.
int CompareFieldValues(const QVariant& a, const QVariant& b, TFieldType type, bool caseInsensitive);

// ---------------------------------------------------------------------------------------------
// Field definitions: what a dataset's rows hold, declared by the dataset when it opens.

struct TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0; // characters of a string field
    bool Required = false;
};

class TFieldDefs {
public:
    TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
    void Clear() { defs_.clear(); }
    int Count() const { return int(defs_.size()); }
    int IndexOf(const QString& name) const; // case-insensitive; -1 when absent
    TFieldDef* Find(const QString& name);
    const TFieldDef& operator[](int i) const { return defs_[size_t(i)]; }
    TFieldDef& operator[](int i) { return defs_[size_t(i)]; }
    void Reserve(int n) { defs_.reserve(size_t(n)); }

private:
    std::vector<TFieldDef> defs_;
};

// ---------------------------------------------------------------------------------------------
// A field: one column of the dataset's current row. Created by the dataset (from its definitions
// at open, or by code before open with TDataSet::CreateField) and owned by it.

class TField {
public:
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;
    ~TField();

    TDataSet& DataSet() const { return *dataSet_; }
    const QString& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    TFieldKind FieldKind() const { return kind_; }
    int Size() const { return size_; }
    int Index() const; // position in the dataset's field list
    bool IsCalculated() const { return kind_ != TFieldKind::fkData; }

    QString DisplayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void SetDisplayLabel(const QString& label) { displayLabel_ = label; }
    QString DisplayName() const { return DisplayLabel(); }
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format) { displayFormat_ = format; }
    const QString& EditFormat() const { return editFormat_; }
    void SetEditFormat(const QString& format) { editFormat_ = format; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : (size_ > 0 ? size_ : 10); }
    void SetDisplayWidth(int width) { displayWidth_ = width; }
    bool CanModify() const; // the dataset can edit and the field is a writable data field

    // Look-up fields: the value is LookupResultField of the row of LookupDataSet whose
    // LookupKeyFields equal this dataset's KeyFields.
    TDataSet* LookupDataSet = nullptr;
    QString KeyFields;
    QString LookupKeyFields;
    QString LookupResultField;

    // The value of the current row (while an OnValidate handler runs: the value being set).
    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    double AsCurrency() const { return AsFloat(); }
    bool AsBoolean() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QTime AsTime() const;
    QByteArray AsBytes() const;
    QVariant OldValue() const;   // the value before the pending change (null for an inserted row)
    QString OldAsString() const; // OldValue as AsString writes a value
    QVariant NewValue() const { return Value(); }

    // Setting a value: the dataset must be in edit or insert state (or computing its calculated
    // fields, for a calculated field). The value is converted to the field's type (a conversion
    // failure raises EDatabaseError), OnValidate runs and may refuse it by raising, the value is
    // stored, calculated fields are recomputed, then OnChange runs and the data sources are told.
    void SetValue(const QVariant& value);
    void Clear() { SetValue(QVariant()); }
    void SetAsString(const QString& v) { SetValue(v); }
    void SetAsInteger(int v) { SetValue(v); }
    void SetAsLargeInt(qint64 v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsCurrency(double v) { SetValue(v); }
    void SetAsBoolean(bool v) { SetValue(v); }
    void SetAsDate(const QDate& v) { SetValue(v); }
    void SetAsDateTime(const QDateTime& v) { SetValue(v); }
    void SetAsTime(const QTime& v) { SetValue(v); }

    // Text for an editor (OnGetText with displayText false, else the edit format) and text for
    // display (OnGetText with displayText true, else the display format), numbers and dates
    // through the pictures of platform/core; a value the pictures cannot show raises ECoreError.
    QString Text() const;
    QString DisplayText() const;
    // Typed text: OnSetText when assigned, else the text converted to the field's type (an empty
    // text clears a non-string field).
    void SetText(const QString& text);

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    // The value converted to this field's type, as SetValue stores it; raises on a bad conversion.
    QVariant Convert(const QVariant& value) const;

private:
    friend class TDataSet;
    TField(TDataSet& dataSet, const QString& name, TFieldType type, int size, TFieldKind kind);
    QString DefaultText(bool display) const;

    TDataSet* dataSet_;
    QString name_;
    TFieldType type_;
    int size_;
    TFieldKind kind_;
    QString displayLabel_;
    QString displayFormat_;
    QString editFormat_;
    bool readOnly_ = false;
    bool required_ = false;
    bool visible_ = true;
    int displayWidth_ = 0;
    int slot_ = -1;                     // position of the value in a row
    bool madeByCode_ = false;           // kept across close and open
    const QVariant* pending_ = nullptr; // value being validated
};
