#pragma once
#include <QStringList>
#include <QVariantMap>

class TSQuery;

// Reopens `q` on its statement `modele` whose "%s" becomes the WHERE of `conditions` (joined by
// AND, none: every row), with the named parameters they use, on its first row.
void RouvrirFiltree(TSQuery& q, const QString& modele, const QStringList& conditions,
                    const QVariantMap& parametres);
