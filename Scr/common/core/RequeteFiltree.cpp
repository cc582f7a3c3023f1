/*
 * Runs statements whose values travel as named parameters rather than inside the SQL text. In each
 * function the SQL is set before the values are bound, because binding looks parameters up by
 * name.
 */
#include "common/core/RequeteFiltree.h"

#include "common/core/QrSigma.h"
#include "db/BasePrincipale.h"

namespace {

void Lier(TSQuery& q, const QVariantMap& parametres) {
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
}

} // namespace

void RouvrirFiltree(TSQuery& q, const QString& modele, const QStringList& conditions,
                    const QVariantMap& parametres) {
    q.Close();
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Conditions "A = :A" and "B > :B" give "WHERE A = :A AND B > :B"; every "%s" in the pattern
    // receives it.
    q.SetSQL(QString(modele).replace(QStringLiteral("%s"), where));
    Lier(q, parametres);
    q.Open();
    q.First();
}

void ExecuterParametree(const QString& sql, const QVariantMap& parametres) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(sql);
    Lier(q, parametres);
    q.ExecSQL();
}

QVariant ValeurParametree(const QString& sql, const QVariantMap& parametres) {
    TSQuery q;
    q.SetSQL(sql);
    Lier(q, parametres);
    q.Open();
    // A null result can also mean that the row exists and its first column is NULL.
    return q.IsEmpty() ? QVariant() : q.Fields().at(0)->Value();
}
