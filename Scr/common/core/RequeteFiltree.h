#pragma once
#include <QStringList>
#include <QVariantMap>

class TSQuery;

// Reopens `q` on its statement `modele` whose "%s" becomes the WHERE of `conditions` (joined by
// AND, none: every row), with the named parameters they use, on its first row.
void RouvrirFiltree(TSQuery& q, const QString& modele, const QStringList& conditions,
                    const QVariantMap& parametres);

// Runs `sql` with its named parameters on the principal connection (a statement run without an
// open binds none by itself), in whatever transaction is under way.
void ExecuterParametree(const QString& sql, const QVariantMap& parametres);

// The first column of the first row of `sql` with its named parameters; null when no row.
QVariant ValeurParametree(const QString& sql, const QVariantMap& parametres);
