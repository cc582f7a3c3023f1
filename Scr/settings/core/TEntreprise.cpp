/*
 * Loads the company name from ENTREPRISE; with no row it stays empty.
 */
#include "settings/core/TEntreprise.h"

#include "common/core/QrSigma.h"

TEntreprise::TEntreprise() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT ENT_RAISOC FROM ENTREPRISE"));
    q.Open();
    if (!q.IsEmpty())
        FEntRaisoc = q.FieldByName(QStringLiteral("ENT_RAISOC")).AsString();
}
