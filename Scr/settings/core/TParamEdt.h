#pragma once
#include "platform/context/ApplicationContext.h"

#include <QString>

// The print settings in memory, from the one row of PARAM_EDT. Only the fields the common
// services read so far.
class TParamEdt {
public:
    TParamEdt();
    // The installed PDF printer to print documents to instead of the program's own PDF output.
    const QString& ImprimantePdf() const { return FImprimantePdf; }
    void SetImprimantePdf(const QString& v) { FImprimantePdf = v; }

private:
    QString FImprimantePdf;
};

inline TParamEdt*& ParamEdt = AppContext.ParamEdt;
