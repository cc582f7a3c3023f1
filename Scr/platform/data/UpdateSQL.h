#pragma once
#include "platform/data/Dataset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class TQuery;

// The statements that write the cached rows of a query: insert, modify and delete. A parameter
// :NAME takes the new value of the dataset's field NAME, :OLD_NAME its value before the change
// (modify and delete find their row by the old key values). A modify or delete that touches no
// row (another workstation changed or deleted it) raises EDatabaseError(kMiseAJourEchouee).
//
// An update object made for a table's columns (SetColonnes) modifies a row through the columns
// whose value changed alone, each found still holding the value the row was read with: a
// change another workstation saved meanwhile is neither written over nor lost, and the row
// that finds it is refused as changed elsewhere. (Texts, numbers and flags are compared; a date,
// a time or a long text is written without the check.) A row with nothing changed is not
// written.
class TUpdateSQL : public QObject {
    Q_OBJECT
public:
    explicit TUpdateSQL(QObject* parent = nullptr);
    ~TUpdateSQL() override;

    QString InsertSQL() const;
    QString ModifySQL() const;
    QString DeleteSQL() const;
    void SetInsertSQL(const QString& sql);
    void SetModifySQL(const QString& sql);
    void SetDeleteSQL(const QString& sql);
    // The table, its key columns and the columns a modification may write; a modify statement
    // set afterwards replaces this way of modifying.
    void SetColonnes(const QString& table, const QStringList& cles, const QStringList& colonnes);

    // The columns that find a row of the table written (its key), when the statements say them.
    const QStringList& KeyFields() const { return keyFields_; }
    void SetKeyFields(const QStringList& fields) { keyFields_ = fields; }

    // The dataset whose rows are written (set by TQuery::SetUpdateObject).
    TDataSet* DataSet() const { return dataSet_.data(); }
    void SetDataSet(TDataSet* dataSet) { dataSet_ = dataSet; }
    // The query that holds the statement of one kind, on the dataset's connection.
    TQuery& Query(TUpdateKind kind);

    // Sets the parameters of the kind's statement from the current row and runs it.
    virtual void Apply(TUpdateKind kind);
    void SetParams(TUpdateKind kind);
    void ExecSQL(TUpdateKind kind);

private:
    // The modification of the current row through its changed columns; false when none changed.
    bool preparerModification();

    QPointer<TDataSet> dataSet_;
    std::unique_ptr<TQuery> queries_[3];
    QStringList keyFields_;
    QString table_;
    QStringList cles_, colonnes_;
};
