/*
 * Builds the portal address from the user's setting or the default site, and returns an empty one
 * when the result is unfit.
 */
#include "contributions/core/PortailDeclaration.h"

#include "platform/os/WorkFolder.h"

#include <QSettings>

QUrl AdressePortailDeclaration() {
    const auto s = UserSettings::open();
    QString site = s->value(QStringLiteral("Editeur/PortailDeclaration")).toString().trimmed();
    if (site.isEmpty())
        site = QStringLiteral("https://www.autoentrepreneur.urssaf.fr");
    // The path added below starts with a slash, so all trailing ones are dropped.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    const QUrl url(site + QStringLiteral("/portail/accueil.html"), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return {};
    return url;
}
