#include "common/core/ModesPaiement.h"

#include "common/core/QrSigma.h"

QString LibelleModePaiement(const QString& mode) {
    if (mode.trimmed().isEmpty())
        return QString();
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT LIBELLE_MODE_PAIEMENT(CAST(:MODE AS VARCHAR(30))) AS LIBELLE FROM RDB$DATABASE"));
    q.ParamByName(QStringLiteral("MODE")).SetAsString(mode.left(30));
    q.Open();
    return q.FieldByName(QStringLiteral("LIBELLE")).AsString();
}
