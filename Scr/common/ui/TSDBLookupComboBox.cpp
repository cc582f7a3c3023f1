/*
 * Fills a combo box from one dataset and links the chosen key to a field of another. SetListSource
 * loads the items, each carrying its key as item data; SetDataField binds the field, whose value
 * reaches ShowKey while a user's choice goes back through WriteValue. filling_ is raised while the
 * code itself changes the items or the selection, so that this is not written back.
 */
#include "common/ui/TSDBLookupComboBox.h"

#include "platform/data/Dataset.h"
#include "platform/ui/FieldBinder.h"

TSDBLookupComboBox::TSDBLookupComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
}

void TSDBLookupComboBox::SetListSource(TDataSource* listSource, const QString& keyField,
                                       const QString& listField) {
    listSource_ = listSource;
    keyField_ = keyField;
    listField_ = listField;
    RefreshList();
}

void TSDBLookupComboBox::RefreshList() {
    // Taken before clear() loses the current item.
    const QVariant shown = KeyValue();
    filling_ = true;
    clear();
    TDataSet* list = listSource_ ? listSource_->DataSet() : nullptr;
    if (list && list->Active()) {
        // The scan moves the cursor of a dataset others may use, so its place is kept and
        // restored; controls are enabled again on an exception too.
        const TBookmark here = list->GetBookmark();
        list->DisableControls();
        try {
            for (list->First(); !list->Eof(); list->Next())
                addItem(list->FieldByName(listField_).DisplayText(), list->FieldByName(keyField_).Value());
        } catch (...) {
            list->EnableControls();
            filling_ = false;
            throw;
        }
        if (list->BookmarkValid(here))
            list->GotoBookmark(here);
        list->EnableControls();
    }
    filling_ = false;
    // The bound field's value wins over the earlier display, as its key may only now be in the
    // list.
    if (FieldBinder* b = Binder(); b && b->Field())
        ShowKey(b->Field()->Value());
    else
        ShowKey(shown);
}

QVariant TSDBLookupComboBox::KeyValue() const {
    return currentIndex() < 0 ? QVariant() : currentData();
}

void TSDBLookupComboBox::ShowKey(const QVariant& key) {
    filling_ = true;
    // Keys are compared as text, so the number 5 matches the string 5; the first match wins, and
    // -1 leaves no item selected.
    int found = -1;
    if (key.isValid() && !key.isNull())
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemData(i).toString() == key.toString())
                found = i;
    setCurrentIndex(found);
    // A value no longer in the list (a name deleted since) still shows, greyed, as stored.
    setPlaceholderText(found < 0 && key.isValid() && !key.isNull() ? key.toString() : QString());
    filling_ = false;
}

void TSDBLookupComboBox::SetDataField(TDataSource* source, const QString& fieldName) {
    // Guards the callbacks below in case one runs after the combo box is destroyed.
    QPointer<TSDBLookupComboBox> self(this);
    FieldBinder* b = FieldBinder::BindCustom(
        this, source, fieldName,
        [self](FieldBinder&, TField* f) {
            if (self)
                self->ShowKey(f ? f->Value() : QVariant());
        },
        nullptr,
        [self](FieldBinder&, bool ro) {
            if (self)
                self->setEnabled(!ro);
        });
    connect(this, &QComboBox::activated, b, [self, b](int) {
        if (!self || self->filling_ || b->Refreshing())
            return;
        b->WriteValue(self->KeyValue());
    });
}

FieldBinder* TSDBLookupComboBox::Binder() const {
    return FieldBinder::Of(const_cast<TSDBLookupComboBox*>(this));
}
