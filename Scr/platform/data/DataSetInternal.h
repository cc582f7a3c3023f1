#pragma once
#include "platform/data/DataSetCore.h"

// What the parts of the dataset (DataSetCore.cpp, DataSetView.cpp, DataSetUpdates.cpp) share;
// included by them only.

namespace brv_data {

inline const QString kDsNotEditing =
    QStringLiteral("L'ensemble de données n'est pas en mode édition ou insertion");
inline const QString kDsClosed = QStringLiteral("Opération impossible sur un ensemble de données fermé");
inline const QString kDsEmpty = QStringLiteral("Opération impossible sur un ensemble de données vide");
inline const QString kDsReadOnly =
    QStringLiteral("Impossible de modifier un ensemble de données en lecture seule");
inline const QString kDsNoUpdate = QStringLiteral("Cet ensemble de données ne peut pas être mis à jour");
inline const QString kDsOpen = QStringLiteral("Opération impossible sur un ensemble de données ouvert");

inline bool IsEditing(TDataSetState s) {
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

// Sets a flag for a scope.
struct FlagKeeper {
    bool& flag;
    bool saved;
    FlagKeeper(bool& f, bool v) : flag(f), saved(f) { f = v; }
    ~FlagKeeper() { flag = saved; }
    FlagKeeper(const FlagKeeper&) = delete;
    FlagKeeper& operator=(const FlagKeeper&) = delete;
};

} // namespace brv_data

// Changes the state for a computation without telling anyone; restores it at the end.
class TDataSet::StateKeeper {
public:
    StateKeeper(TDataSet& ds, TDataSetState s) : ds_(ds), saved_(ds.state_) { ds.state_ = s; }
    ~StateKeeper() { ds_.state_ = saved_; }
    StateKeeper(const StateKeeper&) = delete;
    StateKeeper& operator=(const StateKeeper&) = delete;

private:
    TDataSet& ds_;
    TDataSetState saved_;
};

// Makes the fields read another row (a grid's row, a filter's candidate, a row being applied).
class TDataSet::RowPeek {
public:
    RowPeek(TDataSet& ds, const std::vector<QVariant>* values, const std::vector<QVariant>* old, bool hasOld)
        : ds_(ds), values_(ds.peek_), old_(ds.peekOld_), hasOld_(ds.peekHasOld_) {
        ds.peek_ = values;
        ds.peekOld_ = old;
        ds.peekHasOld_ = hasOld;
    }
    ~RowPeek() {
        ds_.peek_ = values_;
        ds_.peekOld_ = old_;
        ds_.peekHasOld_ = hasOld_;
    }
    RowPeek(const RowPeek&) = delete;
    RowPeek& operator=(const RowPeek&) = delete;

private:
    TDataSet& ds_;
    const std::vector<QVariant>* values_;
    const std::vector<QVariant>* old_;
    bool hasOld_;
};
