#include "vendorlib/download/ParamKelvost.h"

#include "platform/os/WorkFolder.h"

#include <QSettings>

namespace {

QString urlHttps(const QString& hote, const char* chemin) {
    return HttpsClient::httpsUrl(hote, QLatin1String(chemin));
}

} // namespace

ParamKelvost ParamKelvost::lire() {
    const auto settings = UserSettings::open();
    settings->beginGroup(QStringLiteral("Kelvost"));
    ParamKelvost p;
    p.siteWeb =
        settings->value(QStringLiteral("SiteWeb"), QStringLiteral("www.brevalis.fr")).toString().trimmed();
    p.boutique = settings->value(QStringLiteral("Boutique"), QStringLiteral("boutique.brevalis.fr"))
                     .toString()
                     .trimmed();
    p.connexion.caFile = settings->value(QStringLiteral("FichierCA")).toString();
    HttpsClient::readTimeouts(*settings, p.connexion);
    return p;
}

QString ParamKelvost::urlFichierVersion() const {
    return urlHttps(siteWeb, "/telecharger/version2.txt");
}

QString ParamKelvost::urlBoutique() const {
    return urlHttps(boutique, "/index.php/api/?WSDL");
}
