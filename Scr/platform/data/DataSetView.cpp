#include "platform/data/DataSetCore.h"

#include "platform/data/DataSetInternal.h"
#include "platform/data/DataSource.h"

#include <algorithm>

// The row view: which stored rows are visible (not deleted, in the master's range, accepted by
// the filter) and in what order; searches, bookmarks and the grids' access by display row.

// --- view

bool TDataSet::RowMatchesMaster(int row) {
    if (!masterRangeOn_)
        return true;
    if (!masterHasRow_)
        return false;
    const auto& v = rows_[size_t(row)].values;
    for (size_t i = 0; i < masterDetail_.size(); ++i) {
        const QVariant& mv = masterValues_[int(i)];
        const TField* f = masterDetail_[i];
        const QVariant& dv = v[size_t(f->slot_)];
        if (!mv.isValid() || !dv.isValid() || CompareFieldValues(dv, mv, f->type_, false) != 0)
            return false;
    }
    return true;
}

bool TDataSet::RowVisible(int row) {
    const brv_data::TRow& r = rows_[size_t(row)];
    if (r.gone || r.status == TUpdateStatus::usDeleted)
        return false;
    if (!RowMatchesMaster(row))
        return false;
    if (filtered_ && OnFilterRecord) {
        RowPeek peek(*this, &r.values, r.old ? r.old.get() : &r.values, true);
        bool accept = true;
        OnFilterRecord(*this, accept);
        return accept;
    }
    return true;
}

void TDataSet::RebuildView(bool keepCurrent) {
    if (HasOrder() && rowsPending_ && !fetching_ && Active()) {
        // An order may put any row anywhere: it is built on every row.
        brv_data::FlagKeeper busy(fetching_, true);
        ReadMoreRows(0);
    }
    const int keepRow = keepCurrent ? CurrentRow() : -1;
    const int oldCursor = cursor_;
    // The master's key values, once for all rows.
    masterRangeOn_ = false;
    masterHasRow_ = false;
    masterDetail_.clear();
    masterValues_.clear();
    if (masterSource_ && !MasterFields.trimmed().isEmpty()) {
        masterRangeOn_ = true;
        TDataSet* master = masterSource_->DataSet();
        QStringList mf = SplitFieldNames(MasterFields);
        QStringList df = DetailFields.trimmed().isEmpty() ? mf : SplitFieldNames(DetailFields);
        if (master && master->Active() && master->ActiveValues()) {
            masterHasRow_ = true;
            for (int i = 0; i < mf.size() && i < df.size(); ++i) {
                TField& detail = FieldByName(df[i]);
                masterValues_ << detail.Convert(master->FieldByName(mf[i]).Value());
                masterDetail_.push_back(&detail);
            }
        }
    }
    view_.clear();
    view_.reserve(order_.size());
    for (int r : order_)
        if (RowVisible(r))
            view_.push_back(r);
    if (HasOrder())
        SortView(view_);
    int pos = -1;
    if (keepRow >= 0) {
        auto it = std::find(view_.begin(), view_.end(), keepRow);
        if (it != view_.end())
            pos = int(it - view_.begin());
    }
    if (pos < 0 && keepCurrent && !view_.empty())
        pos = std::clamp(oldCursor, 0, int(view_.size()) - 1);
    if (pos < 0 && !view_.empty())
        pos = 0;
    cursor_ = pos;
    if (!keepCurrent || view_.empty()) {
        bof_ = true;
        eof_ = view_.empty();
    }
    // None of the rows read is visible: on to the first visible one.
    if (view_.empty() && Active())
        EnsureVisibleRows(1);
}

void TDataSet::SortView(std::vector<int>&) {}

void TDataSet::MasterChanged() {
    CheckBrowseMode();
    RebuildView(false);
    Notify(NotifyKind::DataSetChange);
    DoAfterScroll();
}

void TDataSet::MasterEvent(bool force) {
    if (!Active() || !masterSource_)
        return;
    (void)force;
    MasterChanged();
}

void TDataSet::SetMasterSource(TDataSource* source) {
    if (masterSource_ == source)
        return;
    if (masterSource_)
        disconnect(masterSource_, nullptr, this, nullptr);
    masterSource_ = source;
    if (source) {
        connect(source, &TDataSource::recordChanged, this, [this] { MasterEvent(true); });
        connect(source, &TDataSource::dataSetChanged, this, [this] { MasterEvent(true); });
        connect(source, &TDataSource::stateChanged, this, [this] {
            TDataSet* m = masterSource_ ? masterSource_->DataSet() : nullptr;
            if (!m || !m->Active() || m->State() == TDataSetState::dsInsert)
                MasterEvent(true);
        });
        connect(source, &TDataSource::dataChanged, this, [this](TField* f) {
            if (!f)
                return;
            for (const QString& n : SplitFieldNames(MasterFields))
                if (n.compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
                    MasterEvent(true);
                    return;
                }
        });
    }
    if (Active())
        MasterChanged();
}

void TDataSet::SetFiltered(bool filtered) {
    if (filtered_ == filtered)
        return;
    if (Active())
        CheckBrowseMode();
    filtered_ = filtered;
    Refilter();
}

void TDataSet::SetFilter(std::function<bool(TDataSet&)> predicate) {
    if (Active())
        CheckBrowseMode();
    OnFilterRecord = [p = std::move(predicate)](TDataSet& ds, bool& accept) { accept = p(ds); };
    filtered_ = true;
    Refilter();
}

void TDataSet::ClearFilter() {
    if (Active())
        CheckBrowseMode();
    const bool was = filtered_ && OnFilterRecord;
    filtered_ = false;
    OnFilterRecord = nullptr;
    if (was)
        Refilter();
}

void TDataSet::Refilter() {
    if (!Active())
        return;
    CheckBrowseMode();
    RebuildView(false);
    Notify(NotifyKind::DataSetChange);
    First();
}

// --- search

int TDataSet::FindRow(const QStringList& fields, const QVariantList& values, TLocateOptions options) {
    std::vector<TField*> fs;
    for (const QString& n : fields)
        fs.push_back(&FieldByName(n));
    if (fs.empty() || values.size() != int(fs.size()))
        throw EDatabaseError(QStringLiteral("Nombre de valeurs de recherche incorrect"));
    // Search values converted once to each field's type; a value that cannot be converted
    // matches nothing.
    std::vector<QVariant> keys(fs.size());
    std::vector<bool> textKey(fs.size());
    for (size_t i = 0; i < fs.size(); ++i) {
        textKey[i] = fs[i]->type_ == TFieldType::ftString || fs[i]->type_ == TFieldType::ftMemo;
        if (textKey[i]) {
            keys[i] = values[int(i)].isValid() ? QVariant(values[int(i)].toString()) : QVariant();
        } else {
            try {
                keys[i] = fs[i]->Convert(values[int(i)]);
            } catch (const EDatabaseError&) {
                return -1;
            }
        }
    }
    const bool ci = options.testFlag(loCaseInsensitive);
    const bool partial = options.testFlag(loPartialKey);
    // Rows not read yet are read, batch after batch, until one matches.
    for (size_t pos = 0; pos < view_.size() || EnsureVisibleRows(pos + 1); ++pos) {
        const auto& row = rows_[size_t(view_[pos])].values;
        bool match = true;
        for (size_t i = 0; i < fs.size() && match; ++i) {
            const QVariant& v = row[size_t(fs[i]->slot_)];
            const QVariant& k = keys[i];
            if (!k.isValid() || !v.isValid()) {
                match = !k.isValid() && !v.isValid();
                continue;
            }
            if (textKey[i]) {
                const QString a = v.toString(), b = k.toString();
                const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                match = partial ? a.startsWith(b, cs) : a.compare(b, cs) == 0;
            } else {
                match = CompareFieldValues(v, k, fs[i]->type_, false) == 0;
            }
        }
        if (match)
            return int(pos);
    }
    return -1;
}

bool TDataSet::Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options) {
    CheckActive();
    CheckBrowseMode();
    QStringList fields = SplitFieldNames(keyFields);
    QVariantList values = fields.size() > 1 ? keyValues.toList() : QVariantList{keyValues};
    int pos = FindRow(fields, values, options);
    if (pos < 0)
        return false;
    if (pos != cursor_)
        ScrollTo(pos);
    else
        bof_ = eof_ = false;
    return true;
}

QVariant TDataSet::Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields) {
    if (!Active())
        return {};
    QStringList fields = SplitFieldNames(keyFields);
    QVariantList values = fields.size() > 1 ? keyValues.toList() : QVariantList{keyValues};
    int pos = FindRow(fields, values, {});
    if (pos < 0)
        return {};
    const int r = view_[size_t(pos)];
    QStringList results = SplitFieldNames(resultFields);
    if (results.size() == 1)
        return RowValue(r, FieldByName(results[0]));
    QVariantList out;
    for (const QString& n : results)
        out << RowValue(r, FieldByName(n));
    return out;
}

TBookmark TDataSet::GetBookmark() const {
    if (!Active() || state_ == TDataSetState::dsInsert)
        return 0;
    int r = CurrentRow();
    return r < 0 ? 0 : TBookmark(r) + 1;
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const {
    if (!Active() || bookmark == 0)
        return false;
    if (bookmark > rows_.size())
        const_cast<TDataSet*>(this)->FetchAll(); // a row not read yet
    if (bookmark > rows_.size())
        return false;
    const int r = int(bookmark - 1);
    return std::find(view_.begin(), view_.end(), r) != view_.end();
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
    CheckActive();
    CheckBrowseMode();
    if (bookmark > rows_.size())
        FetchAll(); // a row not read yet
    const int r = int(bookmark) - 1;
    auto it = bookmark == 0 ? view_.end() : std::find(view_.begin(), view_.end(), r);
    if (it == view_.end())
        throw EDatabaseError(QStringLiteral("Enregistrement non trouvé"));
    ScrollTo(int(it - view_.begin()));
}

// --- grid access

int TDataSet::DisplayRowCount() const {
    if (!Active())
        return 0;
    return int(view_.size()) + (state_ == TDataSetState::dsInsert ? 1 : 0);
}

int TDataSet::DisplayCurrentRow() const {
    if (!Active())
        return -1;
    return cursor_;
}

QVariant TDataSet::DisplayValue(int row, const TField& field) {
    if (row < 0 || row >= DisplayRowCount())
        return {};
    if (brv_data::IsEditing(state_) && row == cursor_) {
        RowPeek peek(*this, &buffer_, nullptr, false);
        return field.Value();
    }
    int pos = (state_ == TDataSetState::dsInsert && row > cursor_) ? row - 1 : row;
    return RowValue(view_[size_t(pos)], field);
}

QString TDataSet::DisplayTextAt(int row, const TField& field) {
    if (row < 0 || row >= DisplayRowCount())
        return {};
    const std::vector<QVariant>* values;
    if (brv_data::IsEditing(state_) && row == cursor_) {
        values = &buffer_;
    } else {
        int pos = (state_ == TDataSetState::dsInsert && row > cursor_) ? row - 1 : row;
        values = &rows_[size_t(view_[size_t(pos)])].values;
    }
    RowPeek peek(*this, values, nullptr, false);
    return field.DisplayText();
}

void TDataSet::MoveToDisplayRow(int row) {
    CheckActive();
    if (row == cursor_ || row < 0 || row >= DisplayRowCount())
        return;
    // The row asked for, by its stored number: posting or cancelling a pending edit may move it.
    const bool inserting = state_ == TDataSetState::dsInsert;
    const int pos = inserting && row > cursor_ ? row - 1 : row;
    const int target = view_[size_t(pos)];
    CheckBrowseMode();
    auto it = std::find(view_.begin(), view_.end(), target);
    if (it == view_.end() || int(it - view_.begin()) == cursor_)
        return;
    ScrollTo(int(it - view_.begin()));
}
