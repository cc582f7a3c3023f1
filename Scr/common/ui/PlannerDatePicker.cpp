/*
 * Lets a date be typed or picked from a pop-up calendar, the text being the only place where the
 * date is kept. Date reads the text, setDate writes it, and the calendar passes its choice to the
 * virtual DatePicked. The data-bound class overrides that step to hand the new text to its field
 * binder as well.
 */
#include "common/ui/PlannerDatePicker.h"

#include "platform/os/Clock.h"
#include "platform/ui/FieldBinder.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLocale>
#include <QStyle>
#include <QVBoxLayout>

TPlannerDatePicker::TPlannerDatePicker(QWidget* parent) : TAdvEdit(parent) {
    setTypeSaisie(TSaisie::fsDate);
    setMaxLength(10);
    QAction* open = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("ActCalendrier"));
    open->setToolTip(QStringLiteral("Calendrier"));
    connect(open, &QAction::triggered, this, &TPlannerDatePicker::DropDown);

    popup_ = new QWidget(this, Qt::Popup);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(0, 0, 0, 0);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setObjectName(QStringLiteral("Calendrier"));
    calendar_->setLocale(QLocale(QLocale::French, QLocale::France));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setGridVisible(true);
    layout->addWidget(calendar_);
    // a click, or Enter on the day chosen with the arrow keys, picks the date
    auto picked = [this](const QDate& d) {
        // The pop-up closes first, so that the focus can return to the field once the date is
        // written.
        popup_->hide();
        DatePicked(d);
        setFocus();
    };
    connect(calendar_, &QCalendarWidget::clicked, this, picked);
    connect(calendar_, &QCalendarWidget::activated, this, picked);
}

QDate TPlannerDatePicker::Date() const {
    // A text such as 31/02/2024 does not parse and gives a null date.
    return QDate::fromString(text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

void TPlannerDatePicker::setDate(const QDate& d) {
    setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

void TPlannerDatePicker::DropDown() {
    const QDate d = Date();
    // Selecting a day from code emits neither clicked nor activated, so opening the calendar picks
    // nothing.
    calendar_->setSelectedDate(d.isValid() ? d : Clock::today());
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    calendar_->setFocus();
}

void TPlannerDatePicker::DatePicked(const QDate& d) {
    setDate(d);
    // Must follow setDate, because setText clears the line edit's modified flag.
    setModified(true);
}

TDBPlannerDatePicker::TDBPlannerDatePicker(QWidget* parent) : TPlannerDatePicker(parent) {}

void TDBPlannerDatePicker::SetDataField(TDataSource* source, const QString& fieldName) {
    FieldBinder::Bind(this, source, fieldName);
    PlaceExitCheckFirst();
}

FieldBinder* TDBPlannerDatePicker::Binder() const {
    return FieldBinder::Of(const_cast<TDBPlannerDatePicker*>(this));
}

void TDBPlannerDatePicker::DatePicked(const QDate& d) {
    // The base goes first: text() is then the new date as dd/MM/yyyy, which the binder receives.
    // Without a binder only the text changes.
    TPlannerDatePicker::DatePicked(d);
    if (FieldBinder* b = Binder())
        b->WriteText(text());
}
