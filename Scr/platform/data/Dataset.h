#pragma once
#include "platform/data/DbTypes.h"
#include "platform/data/DbValues.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// The dataset model every data access of the programs goes through: fields, a cursor over rows
// held in memory, the edit state machine with its before/after events, cached updates with per-row
// status and old values, and the data source that bound controls and grids listen to.
//
// Rows are compact vectors of QVariant (one slot per field definition, then one per calculated or
// look-up field); a null value is an invalid QVariant.
// A string field's Size counts characters and a datetime field holds wall-clock values
// (DbValues.h): whatever is set is cut to the width or brought to that form.

class TDataSet;
class TDataSource;
class TField;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };
enum class TFieldKind { fkData, fkCalculated, fkLookup };
enum class TUpdateKind { ukModify, ukInsert, ukDelete };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
// What an update-error handler tells ApplyUpdates to do with the row that failed:
// uaFail raises the error again (the default), uaAbort ends the apply with a silent abort,
// uaSkip leaves the row pending and goes on, uaApplied counts the row as written and goes on.
enum class TUpdateAction { uaFail, uaAbort, uaSkip, uaApplied };

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// A row position kept across moves; 0 is no bookmark. Valid until the dataset is closed or emptied.
using TBookmark = quint64;

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
using TFieldNotifyEvent = std::function<void(TField&)>;
// displayText is true for the text shown in grids and labels, false for the text put in an editor.
using TFieldGetTextEvent = std::function<void(TField&, QString& text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField&, const QString& text)>;
using TUpdateErrorEvent = std::function<void(TDataSet&, const EDatabaseError&, TUpdateKind, TUpdateAction&)>;
using TFilterRecordEvent = std::function<void(TDataSet&, bool& accept)>;

// Splits "A;B" field lists (blanks around names ignored, empty entries dropped).
QStringList SplitFieldNames(const QString& fieldNames);

// Orders two values of a field type (null first); strings optionally without case.
int CompareFieldValues(const QVariant& a, const QVariant& b, TFieldType type, bool caseInsensitive);

// ---------------------------------------------------------------------------------------------
// Field definitions: what a dataset's rows hold, declared by the dataset when it opens.

struct TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0; // characters of a string field
    bool Required = false;
};

class TFieldDefs {
public:
    TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
    void Clear() { defs_.clear(); }
    int Count() const { return int(defs_.size()); }
    int IndexOf(const QString& name) const; // case-insensitive; -1 when absent
    TFieldDef* Find(const QString& name);
    const TFieldDef& operator[](int i) const { return defs_[size_t(i)]; }
    TFieldDef& operator[](int i) { return defs_[size_t(i)]; }
    void Reserve(int n) { defs_.reserve(size_t(n)); }

private:
    std::vector<TFieldDef> defs_;
};

// ---------------------------------------------------------------------------------------------
// A field: one column of the dataset's current row. Created by the dataset (from its definitions
// at open, or by code before open with TDataSet::CreateField) and owned by it.

class TField {
public:
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;
    ~TField();

    TDataSet& DataSet() const { return *dataSet_; }
    const QString& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    TFieldKind FieldKind() const { return kind_; }
    int Size() const { return size_; }
    int Index() const; // position in the dataset's field list
    bool IsCalculated() const { return kind_ != TFieldKind::fkData; }

    QString DisplayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void SetDisplayLabel(const QString& label) { displayLabel_ = label; }
    QString DisplayName() const { return DisplayLabel(); }
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format) { displayFormat_ = format; }
    const QString& EditFormat() const { return editFormat_; }
    void SetEditFormat(const QString& format) { editFormat_ = format; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    int DisplayWidth() const { return displayWidth_ > 0 ? displayWidth_ : (size_ > 0 ? size_ : 10); }
    void SetDisplayWidth(int width) { displayWidth_ = width; }
    bool CanModify() const; // the dataset can edit and the field is a writable data field

    // Look-up fields: the value is LookupResultField of the row of LookupDataSet whose
    // LookupKeyFields equal this dataset's KeyFields.
    TDataSet* LookupDataSet = nullptr;
    QString KeyFields;
    QString LookupKeyFields;
    QString LookupResultField;

    // The value of the current row (while an OnValidate handler runs: the value being set).
    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    double AsCurrency() const { return AsFloat(); }
    bool AsBoolean() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QTime AsTime() const;
    QByteArray AsBytes() const;
    QVariant OldValue() const;   // the value before the pending change (null for an inserted row)
    QString OldAsString() const; // OldValue as AsString writes a value
    QVariant NewValue() const { return Value(); }

    // Setting a value: the dataset must be in edit or insert state (or computing its calculated
    // fields, for a calculated field). The value is converted to the field's type (a conversion
    // failure raises EDatabaseError), OnValidate runs and may refuse it by raising, the value is
    // stored, calculated fields are recomputed, then OnChange runs and the data sources are told.
    void SetValue(const QVariant& value);
    void Clear() { SetValue(QVariant()); }
    void SetAsString(const QString& v) { SetValue(v); }
    void SetAsInteger(int v) { SetValue(v); }
    void SetAsLargeInt(qint64 v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsCurrency(double v) { SetValue(v); }
    void SetAsBoolean(bool v) { SetValue(v); }
    void SetAsDate(const QDate& v) { SetValue(v); }
    void SetAsDateTime(const QDateTime& v) { SetValue(v); }
    void SetAsTime(const QTime& v) { SetValue(v); }

    // Text for an editor (OnGetText with displayText false, else the edit format) and text for
    // display (OnGetText with displayText true, else the display format), numbers and dates
    // through the pictures of platform/core; a value the pictures cannot show raises ECoreError.
    QString Text() const;
    QString DisplayText() const;
    // Typed text: OnSetText when assigned, else the text converted to the field's type (an empty
    // text clears a non-string field).
    void SetText(const QString& text);

    TFieldNotifyEvent OnChange;
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

    // The value converted to this field's type, as SetValue stores it; raises on a bad conversion.
    QVariant Convert(const QVariant& value) const;

private:
    friend class TDataSet;
    TField(TDataSet& dataSet, const QString& name, TFieldType type, int size, TFieldKind kind);
    QString DefaultText(bool display) const;

    TDataSet* dataSet_;
    QString name_;
    TFieldType type_;
    int size_;
    TFieldKind kind_;
    QString displayLabel_;
    QString displayFormat_;
    QString editFormat_;
    bool readOnly_ = false;
    bool required_ = false;
    bool visible_ = true;
    int displayWidth_ = 0;
    int slot_ = -1;                     // position of the value in a row
    bool madeByCode_ = false;           // kept across close and open
    const QVariant* pending_ = nullptr; // value being validated
};

// ---------------------------------------------------------------------------------------------

namespace brv_data {
// One row of a dataset: its values, and under cached updates its status and original values.
struct TRow {
    std::vector<QVariant> values;
    std::unique_ptr<std::vector<QVariant>> old; // original values of a modified (or deleted) row
    TUpdateStatus status = TUpdateStatus::usUnmodified;
    bool applied = false; // written by ApplyUpdates, not yet committed
    bool gone = false;    // removed for good; the slot stays so that row numbers remain stable
};
} // namespace brv_data

class TDataSet : public QObject {
    Q_OBJECT
public:
    explicit TDataSet(QObject* parent = nullptr);
    ~TDataSet() override;

    QString Name() const { return objectName(); }

    // --- fields
    TFieldDefs& FieldDefs() { return fieldDefs_; }
    const TFieldDefs& FieldDefs() const { return fieldDefs_; }
    // A field made by code before opening: a calculated or look-up field, or a data field bound by
    // name to the definition of the same name at open. Kept across close and open.
    TField& CreateField(const QString& name, TFieldType type, int size = 0,
                        TFieldKind kind = TFieldKind::fkData);
    TField* FindField(const QString& name) const;   // case-insensitive; nullptr when absent
    TField& FieldByName(const QString& name) const; // raises EDatabaseError when absent
    const std::vector<TField*>& Fields() const { return fieldList_; }
    TField& Field(int index) const { return *fieldList_[size_t(index)]; }
    int FieldCount() const { return int(fieldList_.size()); }
    QVariant FieldValue(const QString& name) const { return FieldByName(name).Value(); }

    // --- state
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool active);
    void Open();
    void Close();
    bool Modified() const { return modified_; }
    virtual bool CanModify() const { return !readOnly_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // --- navigation (a move first posts a pending edit)
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance); // number of rows actually moved
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecNo() const; // 1-based position; 0 when there is no current row
    void SetRecNo(int recNo);
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0 && state_ != TDataSetState::dsInsert; }

    // --- editing
    void Insert();
    void Append();
    void Edit(); // on an empty dataset: Insert
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode(); // posts a pending edit (after letting bound controls write theirs)
    void CheckActive() const;

    // --- search and positions
    bool Locate(const QString& keyFields, const QVariant& keyValues, TLocateOptions options = {});
    // The value(s) of resultFields of the first row matching, without moving; null when none.
    QVariant Lookup(const QString& keyFields, const QVariant& keyValues, const QString& resultFields);
    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;

    // --- filter (OnFilterRecord reads the fields of the row under test)
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);
    TFilterRecordEvent OnFilterRecord;
    void SetFilter(std::function<bool(TDataSet&)> predicate); // assigns OnFilterRecord, Filtered on
    void ClearFilter();                                       // Filtered off, OnFilterRecord cleared
    void Refilter();                                          // after the predicate's inputs changed

    // --- master-detail: the detail shows the rows whose DetailFields equal MasterFields of the
    // master's current row (DetailFields defaults to MasterFields). A subclass may reload instead.
    void SetMasterSource(TDataSource* source);
    TDataSource* MasterSource() const { return masterSource_; }
    QString MasterFields;
    QString DetailFields;

    // --- controls
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // --- cached updates
    bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool cached);
    bool UpdatesPending() const;
    TUpdateStatus UpdateStatus() const; // of the current row, or of the row being applied
    // Writes every pending row not yet written, in row order, through ApplyRecord; see TUpdateAction.
    void ApplyUpdates();
    void CommitUpdates();       // forgets the rows written; rows skipped stay pending
    void CancelUpdates();       // every pending row back to its original values
    void RevertRecord();        // the current row back to its original values
    void ResetAppliedUpdates(); // after a rollback: rows written become pending again
    int PendingCount() const;

    // --- events
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TUpdateErrorEvent OnUpdateError;

    // --- reading rows other than the current one (grids): display rows count an inserted row
    int DisplayRowCount() const;
    int DisplayCurrentRow() const; // -1 when none
    QVariant DisplayValue(int row, const TField& field);
    QString DisplayTextAt(int row, const TField& field);
    void MoveToDisplayRow(int row); // moves the cursor (posting a pending edit first)

protected:
    // Subclass hooks. InternalOpen declares the field definitions (FieldDefs().Add) and loads the
    // rows (AppendLoadedRow); InternalClose releases what the subclass holds.
    virtual void InternalOpen() {}
    virtual void InternalClose() {}
    // Writes the current row (insert, modify) or removes it (delete) in the store behind the
    // dataset; fields read the new values, OldValue the original ones. Called by Post and Delete
    // without cached updates, by ApplyUpdates with them. The base refuses with EDatabaseError.
    virtual void ApplyRecord(TUpdateKind kind);
    // The master's current row changed: the base reselects the detail rows.
    virtual void MasterChanged();
    // Orders the visible rows (row numbers); the base keeps the natural order.
    virtual void SortView(std::vector<int>& view);
    virtual bool HasOrder() const { return false; }

    virtual void DoBeforeOpen();
    virtual void DoAfterOpen();
    virtual void DoBeforeClose();
    virtual void DoAfterClose();
    virtual void DoBeforeInsert();
    virtual void DoAfterInsert();
    virtual void DoBeforeEdit();
    virtual void DoAfterEdit();
    virtual void DoBeforePost();
    virtual void DoAfterPost();
    virtual void DoBeforeCancel();
    virtual void DoAfterCancel();
    virtual void DoBeforeDelete();
    virtual void DoAfterDelete();
    virtual void DoBeforeScroll();
    virtual void DoAfterScroll();
    virtual void DoOnNewRecord();
    virtual void DoOnCalcFields();

    // Bulk load, from InternalOpen. The fields are bound to the definitions on the first call of
    // LoadRowWidth or AppendLoadedRow; a row holds FieldDefs().Count() values in definition order,
    // or LoadRowWidth() values (the extra slots of calculated fields left null).
    int LoadRowWidth();
    void ReserveRows(int count);
    void AppendLoadedRow(std::vector<QVariant>&& values);
    // Removes every row (no events); the dataset stays open. To reload an open dataset: ClearRows,
    // AppendLoadedRow for each row, then RebuildView and NotifyDataSetChanged.
    void ClearRows();
    // Re-reads the visible rows after a subclass changed its order or content.
    void RebuildView(bool keepCurrent = true);

    // Row access for subclasses ordering or searching rows (row numbers index the stored rows).
    int StoredRowCount() const { return int(rows_.size()); }
    const QVariant& RowValue(int row, const TField& field) const;
    void NotifyDataSetChanged();

private:
    friend class TField;
    friend class TDataSource;
    friend class THandlerGuard;
    class StateKeeper;
    class RowPeek;

    void BindFields();
    void RecomputeSlots();
    const std::vector<QVariant>* ActiveValues() const;
    const std::vector<QVariant>* ActiveOldValues() const;
    int CurrentRow() const; // stored row number of the current visible row, -1 if none
    bool RowVisible(int row);
    bool RowMatchesMaster(int row);
    void SetState(TDataSetState state);
    void SetFieldValue(TField& field, const QVariant& value);
    void CalculateFields(std::vector<QVariant>& values);
    bool HasCalcFields() const;
    void CalculateAllRows();
    void BeginInsert(bool append);
    void FinishPost();
    void DoDeleteRow(int row);
    void RevertRow(int row);
    void ApplyRow(int row, TUpdateKind kind);
    int FindRow(const QStringList& fields, const QVariantList& values, TLocateOptions options);
    void PlaceCursor(int viewPos);
    void ScrollTo(int viewPos);

    enum class NotifyKind { DataSetChange, RecordChange, FieldChange, StateChange, UpdateData };
    void Notify(NotifyKind what, TField* field = nullptr);
    void AddSource(TDataSource* source);
    void RemoveSource(TDataSource* source);
    void MasterEvent(bool force);

    TFieldDefs fieldDefs_;
    std::vector<std::unique_ptr<TField>> ownedFields_;
    std::vector<TField*> fieldList_;
    std::vector<brv_data::TRow> rows_; // stored rows, in natural order of arrival
    std::vector<int> order_;           // natural order of live rows
    std::vector<int> view_;            // visible rows in display order
    int cursor_ = -1;                  // position in view_ (in insert state: where the row goes)
    bool bof_ = true;
    bool eof_ = true;
    bool fieldsBound_ = false;
    TDataSetState state_ = TDataSetState::dsInactive;
    bool modified_ = false;
    bool readOnly_ = false;
    bool cachedUpdates_ = false;
    bool filtered_ = false;
    bool appending_ = false;
    std::vector<QVariant> buffer_;                   // the row being edited or inserted
    const std::vector<QVariant>* peek_ = nullptr;    // row read by a filter, a grid or a calculation
    const std::vector<QVariant>* peekOld_ = nullptr; // its original values
    bool peekHasOld_ = false;
    TUpdateStatus applyingStatus_ = TUpdateStatus::usUnmodified;
    int disableCount_ = 0;
    bool changedWhileDisabled_ = false;
    TDataSetState stateWhenDisabled_ = TDataSetState::dsInactive;
    std::vector<QPointer<TDataSource>> sources_;
    QPointer<TDataSource> masterSource_;
    int rowWidth_ = 0; // slots of a row: definitions, then calculated fields
    int cursorBeforeInsert_ = -1;
    std::vector<QVariant>* calcTarget_ = nullptr; // row whose calculated fields are being computed
    bool applying_ = false;                       // ApplyRecord is running
    bool masterRangeOn_ = false;                  // rows are restricted to the master's current row
    bool masterHasRow_ = false;
    std::vector<const TField*> masterDetail_; // detail fields compared with
    QVariantList masterValues_;               // the master's values
};

// ---------------------------------------------------------------------------------------------
// The link between a dataset and the controls and grids that show it.

class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }
    TDataSetState State() const;
    // Puts the dataset into edit when AutoEdit allows it and it browses; true when it is editing.
    bool Edit();

    // Delphi-style handlers, called before the signals of the same notification.
    std::function<void(TDataSource&, TField*)> OnDataChange;
    std::function<void(TDataSource&)> OnStateChange;
    std::function<void(TDataSource&)> OnUpdateData;
    // Controls that hold typed text register here to write it before a post; a failure raised by
    // the writer stops the post (unlike a slot of updateData, which must not raise).
    void AddUpdateDataListener(QObject* owner, std::function<void()> write);

signals:
    // A value of the current row changed (field given), or the current row or the rows changed
    // (nullptr).
    void dataChanged(TField* field);
    // The cursor moved to another row.
    void recordChanged();
    // Rows were loaded, added, removed or reordered: grids read everything again.
    void dataSetChanged();
    // The dataset's state changed (open, close, edit, insert, browse).
    void stateChanged();
    // The dataset is about to post: bound controls write what is typed.
    void updateData();

private:
    friend class TDataSet;
    void RunUpdateDataListeners();
    QPointer<TDataSet> dataSet_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> updateDataListeners_;
    bool enabled_ = true;
    bool autoEdit_ = true;
};

// ---------------------------------------------------------------------------------------------
// Detaches handlers for a scope and puts them back when it ends, also on an exception:
//   THandlerGuard guard;
//   guard.Detach(ds.BeforePost);
//   guard.DetachFieldEvents(ds.FieldByName("ART_PU"));
//   guard.DisableControls(ds);
// Handlers are restored in the reverse order of detaching.

class THandlerGuard {
public:
    THandlerGuard() = default;
    THandlerGuard(const THandlerGuard&) = delete;
    THandlerGuard& operator=(const THandlerGuard&) = delete;
    ~THandlerGuard();

    template <class Handler> void Detach(Handler& handler) {
        Handler saved = std::move(handler);
        handler = nullptr;
        restore_.push_back([&handler, saved = std::move(saved)]() mutable { handler = std::move(saved); });
    }
    // OnChange and OnValidate (and the text handlers when asked).
    void DetachFieldEvents(TField& field, bool textHandlers = false);
    // Every event of the dataset (not those of its fields).
    void DetachDataSetEvents(TDataSet& dataSet);
    // DisableControls now, EnableControls at the end.
    void DisableControls(TDataSet& dataSet);
    // Any other step to run at the end (an index to put back, a filter to remove).
    void AtExit(std::function<void()> step) { restore_.push_back(std::move(step)); }
    void RestoreNow();

private:
    std::vector<std::function<void()>> restore_;
};
