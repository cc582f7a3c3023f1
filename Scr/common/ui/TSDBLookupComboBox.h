#pragma once
#include <QComboBox>
#include <QPointer>

class TDataSource;
class FieldBinder;

// The data-aware look-up combo box: lists the ListField of the rows behind ListSource and writes
// the chosen row's KeyField into DataField of the dataset behind DataSource. A stored key that is
// no row of the list shows as itself, greyed.
class TSDBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TSDBLookupComboBox(QWidget* parent = nullptr);

    void SetListSource(TDataSource* listSource, const QString& keyField, const QString& listField);
    void SetDataField(TDataSource* source, const QString& fieldName);
    FieldBinder* Binder() const;
    // Reads the list again (after the list dataset was reopened).
    void RefreshList();
    // The key of the item shown; invalid when none.
    QVariant KeyValue() const;

private:
    void ShowKey(const QVariant& key);
    QPointer<TDataSource> listSource_;
    QString keyField_, listField_;
    bool filling_ = false;
};
