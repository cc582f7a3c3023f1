#pragma once
#include "common/AdvEdit.h"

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

private:
    QWidget* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};
