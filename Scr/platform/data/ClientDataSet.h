#pragma once
#include "platform/data/Dataset.h"

// The in-memory dataset: fields declared by code, rows held only in memory, named indexes that
// can be switched, and its own change log (every post is logged until MergeChangeLog).
//   TClientDataSet cds;
//   cds.CreateField("DF_LIG", TFieldType::ftInteger);
//   cds.CreateField("DF_MNT_LIG_TTC", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
//   cds.AddIndex("Ordre", "DF_NB_LIG");
//   cds.CreateDataSet();

enum TIndexOption { ixDescending = 0x1, ixCaseInsensitive = 0x2 };
Q_DECLARE_FLAGS(TIndexOptions, TIndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TIndexOptions)

struct TIndexDef {
    QString Name;
    QString Fields; // "A;B"
    TIndexOptions Options;
    QString DescFields;    // fields sorted descending when the index as a whole is not
    QString CaseInsFields; // fields compared without case when the index as a whole is not
};

class TClientDataSet : public TDataSet {
    Q_OBJECT
public:
    explicit TClientDataSet(QObject* parent = nullptr);

    // Creates the (empty) dataset from FieldDefs and the data fields made by code; opens it.
    void CreateDataSet();
    // Removes every row, and the change log with them.
    void EmptyDataSet();

    // --- indexes: switching keeps the current row
    TIndexDef& AddIndex(const QString& name, const QString& fields, TIndexOptions options = {},
                        const QString& descFields = QString());
    void DeleteIndex(const QString& name);
    const std::vector<TIndexDef>& IndexDefs() const { return indexDefs_; }
    QString IndexName() const { return indexName_; }
    void SetIndexName(const QString& name); // "" = the order rows were added in
    QString IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const QString& fields); // ascending, case-sensitive

    // --- change log
    int ChangeCount() const { return PendingCount(); }
    void MergeChangeLog(); // the rows as they are become the original ones
    bool LogChanges() const { return true; }

protected:
    void ApplyRecord(TUpdateKind kind) override;
    void SortView(std::vector<int>& view) override;
    bool HasOrder() const override;

private:
    struct SortKey {
        const TField* field;
        bool descending;
        bool caseInsensitive;
    };
    void UseIndex(const QString& name, const QString& fieldNames);
    void ResolveSort();

    std::vector<TIndexDef> indexDefs_;
    QString indexName_;
    QString indexFieldNames_;
    std::vector<SortKey> sortFields_;
};
