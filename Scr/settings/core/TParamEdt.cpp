#include "settings/core/TParamEdt.h"

#include "common/core/QrSigma.h"

TParamEdt::TParamEdt() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT * FROM PARAM_EDT"));
    q.Open();
    // With no row every column reads empty.
    if (!q.IsEmpty())
        FImprimantePdf = q.FieldByName(QStringLiteral("IMPRIMANTE_PDF")).AsString();
}
