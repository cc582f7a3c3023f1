#pragma once
#include "platform/data/DataSetTypes.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>
#include <vector>

// The link between a dataset and the controls and grids that show it.

class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject* parent = nullptr);
    ~TDataSource() override;

    TDataSet* DataSet() const;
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
    // More rows were read, after the last visible one: grids add them.
    void rowsFetched();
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
