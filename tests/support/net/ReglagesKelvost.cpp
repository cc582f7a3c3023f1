/*
 * Writes the fixed Kelvost entries, lays the caller's over them and syncs, so that the result is
 * on disk for other readers.
 */
#include "support/net/ReglagesKelvost.h"

#include "platform/os/WorkFolder.h"
#include "support/net/TestPki.h"

#include <QSettings>

void ReglerKelvost(const QString& siteWeb, const QString& boutique, const QMap<QString, QVariant>& extra) {
    auto s = UserSettings::open();
    s->beginGroup(QStringLiteral("Kelvost"));
    s->setValue(QStringLiteral("SiteWeb"), siteWeb);
    s->setValue(QStringLiteral("Boutique"), boutique);
    s->setValue(QStringLiteral("FichierCA"), TestPki::get().caFile);
    s->setValue(QStringLiteral("DelaiConnexion"), 2);
    s->setValue(QStringLiteral("DelaiLecture"), 2);
    s->setValue(QStringLiteral("DelaiTotal"), 20);
    // Runs after the fixed entries so that the caller's win: DelaiTotal given as 5 replaces the
    // 20.
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        if (it.value().isNull())
            s->remove(it.key());
        else
            s->setValue(it.key(), it.value());
    }
    s->endGroup();
    s->sync();
}
