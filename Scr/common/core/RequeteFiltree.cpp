#include "common/core/RequeteFiltree.h"

#include "common/core/QrSigma.h"

void RouvrirFiltree(TSQuery& q, const QString& modele, const QStringList& conditions,
                    const QVariantMap& parametres) {
    q.Close();
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
    q.SetSQL(QString(modele).replace(QStringLiteral("%s"), where));
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
    q.First();
}
