#pragma once
#include "platform/data/Dataset.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Ties one widget to one field of the dataset behind a data source, as a data-aware control:
// the widget shows the field of the current row and follows data, state and row changes; what the
// user types puts the dataset into edit (when the data source allows it) and is written to the
// field (through OnSetText when the field has one) when the widget is left, when Enter is pressed,
// or before the dataset posts. The widget is read-only when the dataset cannot edit the field.
// The binder belongs to its widget. A refused value is reported through DataAware; a refused typed
// text stays in the widget for correction (and stops the next post).
//   FieldBinder::Bind(edCode, dsArticles, "ART_CODE");
//   FieldBinder::Bind(chkActif, dsArticles, "ART_ACTIF", "T", "F");
class FieldBinder : public QObject {
    Q_OBJECT
public:
    static FieldBinder* Bind(QLineEdit* edit, TDataSource* source, const QString& fieldName);
    static FieldBinder* Bind(QLabel* label, TDataSource* source, const QString& fieldName);
    static FieldBinder* Bind(QCheckBox* box, TDataSource* source, const QString& fieldName,
                             const QVariant& checkedValue = QStringLiteral("T"),
                             const QVariant& uncheckedValue = QStringLiteral("F"));
    // items: the texts offered; values: the stored value of each item (same order). Without values
    // the field's text is the item (OnGetText/OnSetText translate when the field has them).
    // Without items, the combo box keeps the items it has.
    static FieldBinder* Bind(QComboBox* box, TDataSource* source, const QString& fieldName,
                             const QStringList& items = {}, const QStringList& values = {});
    // Look-up combo box: the items are the rows of listSource's dataset (their listField, in
    // that dataset's order); choosing one stores its keyField into the bound field. The items follow
    // the list dataset's changes; the list dataset's cursor is not moved.
    static FieldBinder* BindLookup(QComboBox* box, TDataSource* source, const QString& fieldName,
                                   TDataSource* listSource, const QString& keyField,
                                   const QString& listField);
    static FieldBinder* Bind(QDateEdit* edit, TDataSource* source, const QString& fieldName);
    static FieldBinder* Bind(QPlainTextEdit* edit, TDataSource* source, const QString& fieldName);
    // Any other widget: show displays the field (nullptr when there is no row), the widget calls
    // BeginEdit and Write itself; pending, when given, writes what the widget holds unsaved.
    static FieldBinder* BindCustom(QWidget* widget, TDataSource* source, const QString& fieldName,
                                   std::function<void(FieldBinder&, TField*)> show,
                                   std::function<void(FieldBinder&)> pending = nullptr,
                                   std::function<void(FieldBinder&, bool)> setReadOnly = nullptr);
    // The binder already tied to a widget, if any.
    static FieldBinder* Of(QWidget* widget);

    TDataSource* DataSource() const { return source_; }
    QString FieldName() const { return fieldName_; }
    TField* Field() const; // nullptr while the dataset is closed or has no such field
    QWidget* Widget() const { return widgetGuard_ ? widget_ : nullptr; }
    bool CanEdit() const; // the dataset is open and can modify the field
    // Puts the dataset into edit (AutoEdit); false, with the widget shown again, when it cannot.
    bool BeginEdit();
    // Writes a typed text (or a value) into the field; false when it was refused (reported).
    bool WriteText(const QString& text);
    bool WriteValue(const QVariant& value);
    // Shows the field again, forgetting what was typed.
    void Refresh();
    // Writes what was typed and not yet written; a refusal is raised (the dataset calls it before
    // posting, so that the post stops). CommitTyped reports a refusal instead.
    void UpdateRecord();
    void CommitTyped();
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    // True while the binder itself changes the widget (signals of the widget are then ignored).
    bool Refreshing() const { return refreshing_; }

private:
    FieldBinder(QWidget* widget, TDataSource* source, const QString& fieldName);
    void Attach();
    void ApplyReadOnly();
    bool Write(const std::function<void(TField&)>& set);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<QObject> widgetGuard_;
    // The control's class when bound: while it is being destroyed it is only a QWidget.
    const QMetaObject* widgetClass_ = nullptr;
    QWidget* widget_;
    QPointer<TDataSource> source_;
    QString fieldName_;
    std::function<void(FieldBinder&, TField*)> show_;
    std::function<void(FieldBinder&)> pending_;
    std::function<void(FieldBinder&, bool)> setReadOnly_;
    bool modified_ = false;
    bool refreshing_ = false;
    bool writing_ = false;
    bool focused_ = false;
    bool raising_ = false;
};
