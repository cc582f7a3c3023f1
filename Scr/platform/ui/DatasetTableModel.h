#pragma once
#include "platform/data/Dataset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <vector>

class QTableView;

// A grid's model over any dataset, through a data source: one row per visible row of the dataset
// (plus the row being inserted), one column per field or per chosen column. Cells show the field's
// display text (OnGetText, display format). The grid's current row follows the dataset's cursor,
// and choosing a row in the grid moves the cursor. Editing, when allowed, goes through the dataset
// (edit, typed text, post on leaving the row). Over a dataset that reads its rows on demand, the
// grid starts with the rows read and asks for more as it scrolls (canFetchMore, fetchMore); rows
// read for any other reason are added too.
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString FieldName;
        QString Title;             // empty: the field's display label
        Qt::Alignment Alignment{}; // none: numbers to the right, the rest to the left
        int Width = 0;             // pixels; 0 leaves the view's default
        // Not empty: the column is a check box, ticked when the field holds this value ("T").
        QString CheckedValue = {};
        // In an editable grid, a column shown only.
        bool ReadOnly = false;
    };

    explicit DatasetTableModel(TDataSource* source, QObject* parent = nullptr);

    // Columns shown; with none, every visible field of the dataset in field order.
    void SetColumns(std::vector<Column> columns);
    const std::vector<Column>& Columns() const { return columns_; }
    void SetEditable(bool editable) { editable_ = editable; }
    bool Editable() const { return editable_; }
    TDataSource* DataSource() const { return source_; }
    TField* FieldAt(int column) const;

    // Sets the model on the view, applies the column widths and keeps the view's current row and
    // the dataset's cursor together.
    void AttachView(QTableView* view);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    TDataSet* DataSet() const;
    void Reset();
    void CurrentRowChanged();
    void RowsFetched();
    void CurrentRowDataChanged();
    void SyncViewToCursor();
    void ViewRowChosen(int row);

    QPointer<TDataSource> source_;
    QPointer<QObject> viewGuard_; // the view may go before the model
    QTableView* view_ = nullptr;
    std::vector<Column> columns_;
    bool editable_ = false;
    int rows_ = 0;
    int cols_ = 0;
    bool syncing_ = false;
};
