#pragma once
#include "platform/data/Dataset.h"

// Small helpers shared by the client module's source files.
namespace ClientInterne {

inline bool enSaisie(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// Puts an open row in edit unless it is already being edited or inserted.
inline void mettreEnSaisie(TDataSet& ds) {
    if (ds.Active() && !enSaisie(ds))
        ds.Edit();
}

} // namespace ClientInterne
