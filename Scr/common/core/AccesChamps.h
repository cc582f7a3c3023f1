#pragma once
#include "platform/data/Dataset.h"

#include <QString>
#include <QVariant>

// Short forms for the columns of a dataset's current row (the settings modules', the windows').

inline QString TexteChamp(const TDataSet& ds, const char* colonne) {
    return ds.FieldByName(QString::fromLatin1(colonne)).AsString();
}

// A flag column holds exactly "T".
inline bool ChampVrai(const TDataSet& ds, const char* colonne) {
    return TexteChamp(ds, colonne) == QLatin1String("T");
}

inline void EcrireChamp(TDataSet& ds, const char* colonne, const QVariant& valeur) {
    ds.FieldByName(QString::fromLatin1(colonne)).SetValue(valeur);
}

inline bool EnEdition(const TDataSet* ds) {
    return ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
}
