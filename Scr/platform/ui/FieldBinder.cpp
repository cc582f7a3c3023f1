#include "platform/ui/FieldBinder.h"

#include "platform/data/Dataset.h"
#include "platform/ui/DataAware.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <algorithm>

namespace {
const char* const kFbProperty = "brvFieldBinder";
bool fbEditing(TDataSet* ds) {
    return ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
}

// Holds an edit to its text field's width in characters: QLineEdit's maximum length counts UTF-16
// units, two per emoji. As a maximum length does, what goes past the width is the end of what was
// just typed or pasted (the characters before the cursor), and it is dropped.
class FbWidthValidator : public QValidator {
public:
    using QValidator::QValidator;
    void SetWidth(int width) { width_ = width; }
    State validate(QString& input, int& pos) const override {
        int excess = width_ > 0 ? TextWidth(input) - width_ : 0;
        if (excess <= 0)
            return Acceptable;
        qsizetype start = std::clamp<qsizetype>(pos, 0, input.size());
        const qsizetype end = start;
        for (; excess > 0 && start > 0; --excess)
            start -=
                start >= 2 && input[start - 1].isLowSurrogate() && input[start - 2].isHighSurrogate() ? 2 : 1;
        input.remove(start, end - start);
        pos = int(start);
        if (excess > 0)
            input = CutToWidth(input, width_);
        return Acceptable;
    }

private:
    int width_ = 0; // 0: no limit
};
} // namespace

FieldBinder::FieldBinder(QWidget* widget, TDataSource* source, const QString& fieldName)
    : QObject(widget), widgetGuard_(widget), widgetClass_(widget->metaObject()), widget_(widget),
      source_(source), fieldName_(fieldName) {
    widget->setProperty(kFbProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

FieldBinder* FieldBinder::Of(QWidget* widget) {
    return widget ? qobject_cast<FieldBinder*>(widget->property(kFbProperty).value<QObject*>()) : nullptr;
}

void FieldBinder::Attach() {
    connect(source_, &TDataSource::dataChanged, this, [this](TField* f) {
        if (writing_)
            return;
        TField* mine = Field();
        if (!f || f == mine)
            Refresh();
    });
    connect(source_, &TDataSource::stateChanged, this, [this] { Refresh(); });
    source_->AddUpdateDataListener(this, [this] { UpdateRecord(); });
    widget_->installEventFilter(this);
    Refresh();
}

TField* FieldBinder::Field() const {
    if (!source_ || !source_->DataSet())
        return nullptr;
    return source_->DataSet()->FindField(fieldName_);
}

bool FieldBinder::CanEdit() const {
    TField* f = Field();
    return f && source_->Enabled() && f->CanModify();
}

void FieldBinder::ApplyReadOnly() {
    const bool ro = !CanEdit();
    if (setReadOnly_)
        setReadOnly_(*this, ro);
}

void FieldBinder::Refresh() {
    if (!widgetGuard_)
        return;
    TField* f = Field();
    TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    const bool hasRow = f && ds && ds->Active() && source_->Enabled() && (fbEditing(ds) || !ds->IsEmpty());
    refreshing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{refreshing_};
    modified_ = false;
    try {
        show_(*this, hasRow ? f : nullptr);
    } catch (const std::exception& e) {
        DataAware::Report(e);
    }
    ApplyReadOnly();
}

bool FieldBinder::BeginEdit() {
    if (refreshing_)
        return false;
    if (!CanEdit()) {
        Refresh();
        return false;
    }
    bool editing = false;
    DataAware::Guarded([&] { editing = source_->Edit(); });
    if (!editing) {
        Refresh();
        return false;
    }
    return true;
}

bool FieldBinder::Write(const std::function<void(TField&)>& set) {
    TField* f = Field();
    if (!f)
        return false;
    if (raising_) {
        // Before a post: a refusal stops the post and the typed text stays for correction.
        if (!BeginEdit())
            throw EAbort();
        writing_ = true;
        try {
            set(*f);
        } catch (...) {
            writing_ = false;
            modified_ = true;
            throw;
        }
        writing_ = false;
        Refresh();
        return true;
    }
    if (!BeginEdit())
        return false;
    writing_ = true;
    bool ok = DataAware::Guarded([&] { set(*f); });
    writing_ = false;
    if (!ok && pending_)
        modified_ = true; // the refused text stays for correction; a post raises the refusal again
    else
        Refresh(); // shows the value as stored (or as it was)
    return ok;
}

bool FieldBinder::WriteText(const QString& text) {
    return Write([&](TField& f) { f.SetText(text); });
}

bool FieldBinder::WriteValue(const QVariant& value) {
    return Write([&](TField& f) { f.SetValue(value); });
}

void FieldBinder::UpdateRecord() {
    if (!modified_ || !pending_)
        return;
    modified_ = false;
    const bool was = raising_;
    raising_ = true;
    struct Reset {
        bool& flag;
        bool saved;
        ~Reset() { flag = saved; }
    } reset{raising_, was};
    pending_(*this);
}

void FieldBinder::CommitTyped() {
    if (!modified_ || !pending_)
        return;
    modified_ = false;
    pending_(*this);
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* event) {
    // A control that loses the focus as it is destroyed is no longer one to show a field in.
    if (widgetGuard_ && watched == widget_ && watched->metaObject()->inherits(widgetClass_)) {
        // The control's own list opening or closing (a drop-down picked with the mouse) is no
        // leaving: refreshed then, the list would be rebuilt under the click and the pick lost.
        if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn) {
            focused_ = true;
            if (!modified_)
                Refresh(); // the editing text in place of the display text
        } else if (event->type() == QEvent::FocusOut) {
            focused_ = false;
            CommitTyped();
            if (!modified_)
                Refresh();
        }
    }
    return QObject::eventFilter(watched, event);
}

FieldBinder* FieldBinder::BindCustom(QWidget* widget, TDataSource* source, const QString& fieldName,
                                     std::function<void(FieldBinder&, TField*)> show,
                                     std::function<void(FieldBinder&)> pending,
                                     std::function<void(FieldBinder&, bool)> setReadOnly) {
    if (FieldBinder* old = Of(widget))
        delete old;
    auto* b = new FieldBinder(widget, source, fieldName);
    b->show_ = std::move(show);
    b->pending_ = std::move(pending);
    b->setReadOnly_ = std::move(setReadOnly);
    b->Attach();
    return b;
}

FieldBinder* FieldBinder::Bind(QLineEdit* edit, TDataSource* source, const QString& fieldName) {
    QPointer<QLineEdit> e(edit);
    auto* width = dynamic_cast<FbWidthValidator*>(const_cast<QValidator*>(edit->validator()));
    if (!width) {
        width = new FbWidthValidator(edit);
        edit->setValidator(width);
    }
    FieldBinder* b = BindCustom(
        edit, source, fieldName,
        [e, width](FieldBinder& self, TField* f) {
            if (!e)
                return;
            width->SetWidth(f && f->DataType() == TFieldType::ftString ? f->Size() : 0);
            e->setText(!f ? QString() : (self.focused_ ? f->Text() : f->DisplayText()));
        },
        [e](FieldBinder& self) {
            if (e)
                self.WriteText(e->text());
        },
        [e](FieldBinder&, bool ro) {
            if (e)
                e->setReadOnly(ro);
        });
    QObject::connect(edit, &QLineEdit::textEdited, b, [b] {
        if (b->Refreshing())
            return;
        const QString typed = qobject_cast<QLineEdit*>(b->Widget())->text();
        if (!fbEditing(b->DataSource()->DataSet())) {
            if (!b->BeginEdit())
                return; // refused: the field is shown again
            qobject_cast<QLineEdit*>(b->Widget())->setText(typed);
        }
        b->SetModified(true);
    });
    QObject::connect(edit, &QLineEdit::returnPressed, b, [b] { b->CommitTyped(); });
    return b;
}

FieldBinder* FieldBinder::Bind(QLabel* label, TDataSource* source, const QString& fieldName) {
    QPointer<QLabel> l(label);
    return BindCustom(label, source, fieldName, [l](FieldBinder&, TField* f) {
        if (l)
            l->setText(f ? f->DisplayText() : QString());
    });
}

FieldBinder* FieldBinder::Bind(QCheckBox* box, TDataSource* source, const QString& fieldName,
                               const QVariant& checkedValue, const QVariant& uncheckedValue) {
    QPointer<QCheckBox> c(box);
    FieldBinder* b = BindCustom(
        box, source, fieldName,
        [c, checkedValue](FieldBinder&, TField* f) {
            if (!c)
                return;
            bool on = false;
            if (f && !f->IsNull()) {
                if (f->DataType() == TFieldType::ftBoolean)
                    on = f->AsBoolean() == checkedValue.toBool();
                else
                    on = f->AsString().compare(checkedValue.toString(), Qt::CaseInsensitive) == 0;
            }
            c->setChecked(on);
        },
        nullptr,
        [c](FieldBinder&, bool ro) {
            if (c)
                c->setEnabled(!ro);
        });
    QObject::connect(box, &QCheckBox::toggled, b, [b, checkedValue, uncheckedValue](bool on) {
        if (b->Refreshing())
            return;
        b->WriteValue(on ? checkedValue : uncheckedValue);
    });
    return b;
}

FieldBinder* FieldBinder::Bind(QComboBox* box, TDataSource* source, const QString& fieldName,
                               const QStringList& items, const QStringList& values) {
    if (!items.isEmpty()) {
        box->clear();
        box->addItems(items);
    }
    QPointer<QComboBox> c(box);
    FieldBinder* b = BindCustom(
        box, source, fieldName,
        [c, values](FieldBinder&, TField* f) {
            if (!c)
                return;
            int i = -1;
            if (f && !f->IsNull()) {
                if (!values.isEmpty())
                    i = values.indexOf(f->AsString());
                else
                    i = c->findText(f->Text());
            }
            c->setCurrentIndex(i);
            if (c->isEditable() && i < 0)
                c->setEditText(f ? f->Text() : QString());
        },
        [c](FieldBinder& self) {
            if (c)
                self.WriteText(c->currentText());
        },
        [c](FieldBinder&, bool ro) {
            if (c)
                c->setEnabled(!ro);
        });
    QObject::connect(box, &QComboBox::activated, b, [b, values](int i) {
        if (b->Refreshing() || i < 0)
            return;
        auto* combo = qobject_cast<QComboBox*>(b->Widget());
        if (!values.isEmpty()) {
            if (i < values.size())
                b->WriteValue(values[i]);
        } else {
            b->WriteText(combo->itemText(i));
        }
    });
    if (box->isEditable())
        QObject::connect(box, &QComboBox::editTextChanged, b, [b](const QString& typed) {
            if (b->Refreshing())
                return;
            if (!fbEditing(b->DataSource()->DataSet())) {
                if (!b->BeginEdit())
                    return;
                auto* combo = qobject_cast<QComboBox*>(b->Widget());
                const bool was = b->refreshing_;
                b->refreshing_ = true;
                combo->setEditText(typed);
                b->refreshing_ = was;
            }
            b->SetModified(true);
        });
    return b;
}

FieldBinder* FieldBinder::BindLookup(QComboBox* box, TDataSource* source, const QString& fieldName,
                                     TDataSource* listSource, const QString& keyField,
                                     const QString& listField) {
    QPointer<QComboBox> c(box);
    QPointer<TDataSource> list(listSource);
    auto fill = [c, list, keyField, listField] {
        if (!c)
            return;
        c->clear();
        TDataSet* ds = list ? list->DataSet() : nullptr;
        if (!ds || !ds->Active())
            return;
        TField* key = ds->FindField(keyField);
        TField* text = ds->FindField(listField);
        if (!key || !text)
            return;
        DataAware::Guarded([ds] { ds->FetchAll(); }); // the list offers every row
        for (int r = 0; r < ds->DisplayRowCount(); ++r)
            c->addItem(ds->DisplayTextAt(r, *text), ds->DisplayValue(r, *key));
    };
    FieldBinder* b = BindCustom(
        box, source, fieldName,
        [c, fill](FieldBinder&, TField* f) {
            if (!c)
                return;
            fill();
            int found = -1;
            if (f && !f->IsNull())
                for (int i = 0; i < c->count() && found < 0; ++i)
                    if (CompareFieldValues(f->Convert(c->itemData(i)), f->Value(), f->DataType(), false) == 0)
                        found = i;
            c->setCurrentIndex(found);
        },
        nullptr,
        [c](FieldBinder&, bool ro) {
            if (c)
                c->setEnabled(!ro);
        });
    auto refresh = [b] { b->Refresh(); };
    QObject::connect(listSource, &TDataSource::dataSetChanged, b, refresh);
    QObject::connect(listSource, &TDataSource::stateChanged, b, refresh);
    QObject::connect(box, &QComboBox::activated, b, [b](int i) {
        if (b->Refreshing() || i < 0)
            return;
        b->WriteValue(qobject_cast<QComboBox*>(b->Widget())->itemData(i));
    });
    return b;
}

FieldBinder* FieldBinder::Bind(QDateEdit* edit, TDataSource* source, const QString& fieldName) {
    // An empty date shows as a blank at the minimum date.
    if (edit->specialValueText().isEmpty())
        edit->setSpecialValueText(QStringLiteral(" "));
    QPointer<QDateEdit> d(edit);
    FieldBinder* b = BindCustom(
        edit, source, fieldName,
        [d](FieldBinder&, TField* f) {
            if (!d)
                return;
            QDate v = f ? f->AsDate() : QDate();
            d->setDate(v.isValid() ? v : d->minimumDate());
        },
        [d](FieldBinder& self) {
            if (!d)
                return;
            QDate v = d->date();
            self.WriteValue(v == d->minimumDate() ? QVariant() : QVariant(v));
        },
        [d](FieldBinder&, bool ro) {
            if (d)
                d->setReadOnly(ro);
        });
    QObject::connect(edit, &QDateEdit::dateChanged, b, [b] {
        if (b->Refreshing())
            return;
        if (fbEditing(b->DataSource()->DataSet()) || b->BeginEdit()) {
            b->SetModified(true);
            if (!b->Widget()->hasFocus())
                b->CommitTyped();
        }
    });
    return b;
}

FieldBinder* FieldBinder::Bind(QPlainTextEdit* edit, TDataSource* source, const QString& fieldName) {
    QPointer<QPlainTextEdit> p(edit);
    FieldBinder* b = BindCustom(
        edit, source, fieldName,
        [p](FieldBinder&, TField* f) {
            if (p)
                p->setPlainText(f ? f->AsString() : QString());
        },
        [p](FieldBinder& self) {
            if (p)
                self.WriteText(p->toPlainText());
        },
        [p](FieldBinder&, bool ro) {
            if (p)
                p->setReadOnly(ro);
        });
    QObject::connect(edit, &QPlainTextEdit::textChanged, b, [b] {
        if (b->Refreshing())
            return;
        auto* pe = qobject_cast<QPlainTextEdit*>(b->Widget());
        const QString typed = pe->toPlainText();
        if (!fbEditing(b->DataSource()->DataSet())) {
            if (!b->BeginEdit())
                return;
            if (pe->toPlainText() != typed) {
                const bool was = b->refreshing_;
                b->refreshing_ = true;
                pe->setPlainText(typed);
                b->refreshing_ = was;
            }
        }
        b->SetModified(true);
    });
    return b;
}
