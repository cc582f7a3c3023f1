#pragma once
#include "platform/context/ApplicationContext.h"

#include <QString>

// The company record in memory, from the one row of ENTREPRISE. Only the fields the common
// services read so far.
class TEntreprise {
public:
    TEntreprise();
    const QString& EntRaisoc() const { return FEntRaisoc; }
    void SetEntRaisoc(const QString& v) { FEntRaisoc = v; }

private:
    QString FEntRaisoc;
};

inline TEntreprise*& ParamEnt = AppContext.ParamEnt;
