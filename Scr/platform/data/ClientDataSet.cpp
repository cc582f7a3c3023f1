#include "platform/data/ClientDataSet.h"

#include <QCollator>
#include <QLocale>

TClientDataSet::TClientDataSet(QObject* parent) : TDataSet(parent) {
    SetCachedUpdates(true);
}

void TClientDataSet::CreateDataSet() {
    Close();
    // Data fields made by code (also those added since an earlier creation) define the rows.
    for (TField* f : Fields())
        if (f->FieldKind() == TFieldKind::fkData && FieldDefs().IndexOf(f->FieldName()) < 0)
            FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
    if (FieldDefs().Count() == 0)
        throw EDatabaseError(QStringLiteral("%1 : aucune définition de champ").arg(Name()));
    Open();
}

void TClientDataSet::EmptyDataSet() {
    CheckActive();
    if (State() == TDataSetState::dsEdit || State() == TDataSetState::dsInsert)
        Cancel();
    ClearRows();
    NotifyDataSetChanged();
}

void TClientDataSet::ApplyRecord(TUpdateKind) {
    // The rows live only here: there is nothing behind the dataset to write to.
}

void TClientDataSet::MergeChangeLog() {
    if (!Active())
        return;
    CheckBrowseMode();
    ApplyUpdates(); // marks every logged row as written (ApplyRecord writes nowhere)
    CommitUpdates();
}

TIndexDef& TClientDataSet::AddIndex(const QString& name, const QString& fields, TIndexOptions options,
                                    const QString& descFields) {
    for (const TIndexDef& d : indexDefs_)
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0)
            throw EDatabaseError(QStringLiteral("%1 : l'index '%2' existe déjà").arg(Name(), name));
    indexDefs_.push_back(TIndexDef{name, fields, options, descFields, QString()});
    return indexDefs_.back();
}

void TClientDataSet::DeleteIndex(const QString& name) {
    if (indexName_.compare(name, Qt::CaseInsensitive) == 0)
        SetIndexName(QString());
    indexDefs_.erase(
        std::remove_if(indexDefs_.begin(), indexDefs_.end(),
                       [&](const TIndexDef& d) { return d.Name.compare(name, Qt::CaseInsensitive) == 0; }),
        indexDefs_.end());
}

void TClientDataSet::SetIndexName(const QString& name) {
    if (!name.isEmpty()) {
        bool found = false;
        for (const TIndexDef& d : indexDefs_)
            if (d.Name.compare(name, Qt::CaseInsensitive) == 0)
                found = true;
        if (!found)
            throw EDatabaseError(QStringLiteral("%1 : index '%2' non trouvé").arg(Name(), name));
    }
    UseIndex(name, QString());
}

void TClientDataSet::SetIndexFieldNames(const QString& fields) {
    UseIndex(QString(), fields);
}

void TClientDataSet::UseIndex(const QString& name, const QString& fieldNames) {
    if (Active())
        CheckBrowseMode();
    indexName_ = name;
    indexFieldNames_ = fieldNames;
    sortFields_.clear();
    if (Active()) {
        ResolveSort(); // an unknown field is refused now rather than at the next post
        RebuildView(true);
        NotifyDataSetChanged();
    }
}

void TClientDataSet::ResolveSort() {
    sortFields_.clear();
    if (!indexName_.isEmpty()) {
        for (const TIndexDef& d : indexDefs_) {
            if (d.Name.compare(indexName_, Qt::CaseInsensitive) != 0)
                continue;
            const QStringList desc = SplitFieldNames(d.DescFields);
            const QStringList ci = SplitFieldNames(d.CaseInsFields);
            auto listed = [](const QStringList& l, const QString& n) {
                for (const QString& x : l)
                    if (x.compare(n, Qt::CaseInsensitive) == 0)
                        return true;
                return false;
            };
            for (const QString& n : SplitFieldNames(d.Fields))
                sortFields_.push_back({&FieldByName(n), d.Options.testFlag(ixDescending) || listed(desc, n),
                                       d.Options.testFlag(ixCaseInsensitive) || listed(ci, n)});
        }
    } else {
        for (const QString& n : SplitFieldNames(indexFieldNames_))
            sortFields_.push_back({&FieldByName(n), false, false});
    }
}

bool TClientDataSet::HasOrder() const {
    return !indexName_.isEmpty() || !indexFieldNames_.trimmed().isEmpty();
}

void TClientDataSet::SortView(std::vector<int>& view) {
    // Fields may have been made again by an open since the index was chosen.
    ResolveSort();
    if (sortFields_.empty())
        return;
    // Texts sort as the users read them (accents and case after the letter), as lists always did.
    QCollator exact(QLocale(QLocale::French, QLocale::France));
    exact.setCaseSensitivity(Qt::CaseSensitive);
    QCollator noCase(QLocale(QLocale::French, QLocale::France));
    noCase.setCaseSensitivity(Qt::CaseInsensitive);
    auto compare = [&](const SortKey& k, int a, int b) {
        const QVariant& x = RowValue(a, *k.field);
        const QVariant& y = RowValue(b, *k.field);
        const TFieldType t = k.field->DataType();
        if ((t == TFieldType::ftString || t == TFieldType::ftMemo) && x.isValid() && y.isValid()) {
            int c = (k.caseInsensitive ? noCase : exact).compare(x.toString(), y.toString());
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        return CompareFieldValues(x, y, t, k.caseInsensitive);
    };
    std::stable_sort(view.begin(), view.end(), [&](int a, int b) {
        for (const SortKey& k : sortFields_) {
            int c = compare(k, a, b);
            if (c != 0)
                return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}
