#include "platform/ui/DatasetTableModel.h"

#include "platform/data/Dataset.h"
#include "platform/ui/DataAware.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace {
bool dtmIsNumber(TFieldType t) {
    return isFloatType(t) || isIntegerType(t);
}
} // namespace

DatasetTableModel::DatasetTableModel(TDataSource* source, QObject* parent)
    : QAbstractTableModel(parent), source_(source) {
    // A grid made before its list is given shows nothing until then.
    if (source) {
        connect(source, &TDataSource::dataSetChanged, this, [this] { Reset(); });
        connect(source, &TDataSource::recordChanged, this, [this] { CurrentRowChanged(); });
        connect(source, &TDataSource::rowsFetched, this, [this] { RowsFetched(); });
        connect(source, &TDataSource::stateChanged, this, [this] {
            TDataSet* ds = DataSet();
            if (!ds || ds->DisplayRowCount() != rows_ || (columns_.empty() && ds->FieldCount() != cols_))
                Reset();
            else
                CurrentRowDataChanged();
        });
        connect(source, &TDataSource::dataChanged, this, [this](TField* f) {
            if (f)
                CurrentRowDataChanged();
        });
    }
    Reset();
}

TDataSet* DatasetTableModel::DataSet() const {
    if (!source_ || !source_->Enabled())
        return nullptr;
    TDataSet* ds = source_->DataSet();
    return ds && ds->Active() ? ds : nullptr;
}

void DatasetTableModel::SetColumns(std::vector<Column> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    TDataSet* ds = DataSet();
    rows_ = ds ? ds->DisplayRowCount() : 0;
    cols_ = columns_.empty() ? (ds ? ds->FieldCount() : 0) : int(columns_.size());
    endResetModel();
    if (viewGuard_)
        for (int c = 0; c < int(columns_.size()); ++c)
            if (columns_[size_t(c)].Width > 0)
                view_->setColumnWidth(c, columns_[size_t(c)].Width);
    SyncViewToCursor();
}

TField* DatasetTableModel::FieldAt(int column) const {
    TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    if (!ds || column < 0)
        return nullptr;
    if (columns_.empty()) {
        int n = 0;
        for (TField* f : ds->Fields())
            if (f->Visible() && n++ == column)
                return f;
        return nullptr;
    }
    if (column >= int(columns_.size()))
        return nullptr;
    return ds->FindField(columns_[size_t(column)].FieldName);
}

void DatasetTableModel::Reset() {
    beginResetModel();
    TDataSet* ds = DataSet();
    rows_ = ds ? ds->DisplayRowCount() : 0;
    if (!columns_.empty()) {
        cols_ = int(columns_.size());
    } else {
        cols_ = 0;
        if (source_ && source_->DataSet())
            for (TField* f : source_->DataSet()->Fields())
                if (f->Visible())
                    ++cols_;
    }
    endResetModel();
    SyncViewToCursor();
}

void DatasetTableModel::CurrentRowChanged() {
    SyncViewToCursor();
}

void DatasetTableModel::RowsFetched() {
    TDataSet* ds = DataSet();
    const int n = ds ? ds->DisplayRowCount() : 0;
    if (n < rows_) {
        Reset();
        return;
    }
    if (n == rows_)
        return;
    // The rows read join the end of the visible rows.
    beginInsertRows(QModelIndex(), rows_, n - 1);
    rows_ = n;
    endInsertRows();
}

bool DatasetTableModel::canFetchMore(const QModelIndex& parent) const {
    TDataSet* ds = DataSet();
    return !parent.isValid() && ds && ds->CanFetchMore();
}

void DatasetTableModel::fetchMore(const QModelIndex& parent) {
    TDataSet* ds = DataSet();
    if (parent.isValid() || !ds)
        return;
    DataAware::Guarded([&] { ds->FetchMore(); });
}

void DatasetTableModel::CurrentRowDataChanged() {
    TDataSet* ds = DataSet();
    if (!ds || cols_ == 0)
        return;
    int row = ds->DisplayCurrentRow();
    if (row < 0 || row >= rows_)
        return;
    emit dataChanged(index(row, 0), index(row, cols_ - 1));
}

void DatasetTableModel::AttachView(QTableView* view) {
    view_ = view;
    viewGuard_ = view;
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    if (!editable_)
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < int(columns_.size()); ++c)
        if (columns_[size_t(c)].Width > 0)
            view->setColumnWidth(c, columns_[size_t(c)].Width);
    // The selection model is replaced when the model is set again: connect to the current one.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid())
                    ViewRowChosen(current.row());
            });
    SyncViewToCursor();
}

void DatasetTableModel::SyncViewToCursor() {
    if (!viewGuard_ || !view_->selectionModel() || syncing_)
        return;
    TDataSet* ds = DataSet();
    int row = ds ? ds->DisplayCurrentRow() : -1;
    syncing_ = true;
    if (row >= 0 && row < rows_ && cols_ > 0) {
        int col = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
        QModelIndex idx = index(row, std::clamp(col, 0, cols_ - 1));
        view_->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
        view_->scrollTo(idx);
    } else {
        view_->selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void DatasetTableModel::ViewRowChosen(int row) {
    if (syncing_)
        return;
    TDataSet* ds = DataSet();
    if (!ds || row == ds->DisplayCurrentRow())
        return;
    DataAware::Guarded([&] { ds->MoveToDisplayRow(row); });
    // The cursor may have stayed (a refused post) or the rows may have moved: show where it is.
    SyncViewToCursor();
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const {
    TDataSet* ds = DataSet();
    if (!ds || !index.isValid() || index.row() >= rows_ || index.row() >= ds->DisplayRowCount())
        return {};
    TField* f = FieldAt(index.column());
    if (!f)
        return {};
    const QString coche =
        index.column() < int(columns_.size()) ? columns_[size_t(index.column())].CheckedValue : QString();
    if (!coche.isEmpty()) {
        if (role == Qt::CheckStateRole)
            return ds->DisplayValue(index.row(), *f).toString() == coche ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(int(Qt::AlignCenter));
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        try {
            return ds->DisplayTextAt(index.row(), *f);
        } catch (const std::exception&) {
            return {}; // a text handler failing on one cell must not break the painting
        }
    case Qt::EditRole:
        if (index.row() == ds->DisplayCurrentRow())
            return f->Text();
        return ds->DisplayTextAt(index.row(), *f);
    case Qt::TextAlignmentRole: {
        Qt::Alignment a;
        if (index.column() < int(columns_.size()))
            a = columns_[size_t(index.column())].Alignment;
        if (!a)
            a = dtmIsNumber(f->DataType()) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(int(a | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section < int(columns_.size()) && !columns_[size_t(section)].Title.isEmpty())
        return columns_[size_t(section)].Title;
    TField* f = FieldAt(section);
    return f ? f->DisplayLabel() : QVariant();
}

Qt::ItemFlags DatasetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    TField* f = FieldAt(index.column());
    const bool lectureSeule =
        index.column() < int(columns_.size()) && columns_[size_t(index.column())].ReadOnly;
    if (editable_ && f && f->CanModify() && !lectureSeule)
        fl |= Qt::ItemIsEditable;
    return fl;
}

bool DatasetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !editable_)
        return false;
    TDataSet* ds = DataSet();
    TField* f = FieldAt(index.column());
    if (!ds || !f || (index.column() < int(columns_.size()) && columns_[size_t(index.column())].ReadOnly))
        return false;
    return DataAware::Guarded([&] {
        ds->MoveToDisplayRow(index.row());
        if (!source_->Edit())
            throw EAbort();
        f->SetText(value.toString());
    });
}
