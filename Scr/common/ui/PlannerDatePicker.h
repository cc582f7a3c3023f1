#pragma once
#include "common/ui/AdvEdit.h"

#include <QDate>

class QCalendarWidget;

// A date field: typed as "dd/MM/yyyy" (the forms filter its keys and check it on exit) or picked
// from a pop-up calendar.
class TPlannerDatePicker : public TAdvEdit {
    Q_OBJECT
public:
    explicit TPlannerDatePicker(QWidget* parent = nullptr);

    // The date shown; null when the text is empty or not a date.
    QDate Date() const;
    void setDate(const QDate& d);

    // Opens the calendar under the field, on the field's date (today when it has none).
    void DropDown();
    QCalendarWidget* Calendar() const { return calendar_; }

protected:
    // the date picked in the calendar, written as if typed
    virtual void DatePicked(const QDate& d);

private:
    QWidget* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

class TDataSource;
class FieldBinder;

// The data-aware date picker: shows and edits one date field of the dataset behind a data source.
class TDBPlannerDatePicker : public TPlannerDatePicker {
    Q_OBJECT
public:
    explicit TDBPlannerDatePicker(QWidget* parent = nullptr);
    void SetDataField(TDataSource* source, const QString& fieldName);
    FieldBinder* Binder() const;

protected:
    void DatePicked(const QDate& d) override;
};
