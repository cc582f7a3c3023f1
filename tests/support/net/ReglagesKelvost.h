#pragma once
#include <QMap>
#include <QString>
#include <QVariant>

// Points the vendor library's settings (its group of the user settings scope, which TempHome
// moves into a temporary folder) at local stubs: the two host names, the test authority as the
// only trusted one, and short time-outs. `extra` overrides or, with a null value, removes keys.
void ReglerKelvost(const QString& siteWeb, const QString& boutique,
                   const QMap<QString, QVariant>& extra = {});
