#include "vendorlib/download/ParamKelvost.h"

#include "platform/os/WorkFolder.h"

#include <QRegularExpression>
#include <QSettings>

namespace {

int delaiLu(const QSettings& s, const char* cle, int defaut) {
    bool ok = false;
    const int v = s.value(QLatin1String(cle)).toInt(&ok);
    return ok && v >= 1 && v <= 3600 ? v : defaut;
}

// A host name or IPv4 address with an optional port: nothing that could add a path, a query,
// credentials or another scheme to the address built from it.
QString urlHttps(const QString& hote, const char* chemin) {
    static const QRegularExpression hoteValide(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?(?::[0-9]{1,5})?$"));
    if (!hoteValide.match(hote).hasMatch())
        throw HttpsClient::Error("invalid host setting");
    return QStringLiteral("https://") + hote + QLatin1String(chemin);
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
    p.connexion.connectTimeoutSec = delaiLu(*settings, "DelaiConnexion", p.connexion.connectTimeoutSec);
    p.connexion.readTimeoutSec = delaiLu(*settings, "DelaiLecture", p.connexion.readTimeoutSec);
    p.connexion.totalTimeoutSec = delaiLu(*settings, "DelaiTotal", p.connexion.totalTimeoutSec);
    return p;
}

QString ParamKelvost::urlFichierVersion() const {
    return urlHttps(siteWeb, "/telecharger/version2.txt");
}

QString ParamKelvost::urlBoutique() const {
    return urlHttps(boutique, "/index.php/api/?WSDL");
}
