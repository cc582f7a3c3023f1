#include "settings/TEntreprise.h"

#include "common/QrSigma.h"

TEntreprise* ParamEnt = nullptr;

TEntreprise::TEntreprise() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT ENT_RAISOC FROM ENTREPRISE"));
    q.Open();
    if (!q.IsEmpty())
        FEntRaisoc = q.FieldByName(QStringLiteral("ENT_RAISOC")).AsString();
}
