/*
 * Reads the web client's settings from the user settings and builds the addresses of its calls.
 * ReglagesUrssaf::Lire fills one value object with hosts and connection options, while the
 * credentials stay out of it and go through lire and ecrire, which open and seal them on each use.
 * Each function opens the settings anew, so a change shows at the next read and not in an object
 * already filled.
 */
#include "companion/core/urssaf/ReglagesUrssaf.h"

#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"

#include <QSettings>

namespace {

// Only ESecretError is turned into an empty text; another exception goes through to the caller.
QString ouvrir(const QSettings& s, const char* cle) {
    try {
        return SecretStore::unseal(s.value(QLatin1String(cle)).toString());
    } catch (const SecretStore::ESecretError&) {
        return {}; // sealed under another key: typed again in the settings
    }
}

// The two values are opened separately, so one may come back empty while the other is filled.
IdentifiantsScelles lire(const char* cleId, const char* cleSecret) {
    const auto s = UserSettings::open();
    return {ouvrir(*s, cleId), ouvrir(*s, cleSecret)};
}

void ecrire(const char* cleId, const QString& id, const char* cleSecret, const QString& secret) {
    const auto s = UserSettings::open();
    s->setValue(QLatin1String(cleId), SecretStore::seal(id));
    s->setValue(QLatin1String(cleSecret), SecretStore::seal(secret));
}

} // namespace

ReglagesUrssaf ReglagesUrssaf::Lire() {
    const auto s = UserSettings::open();
    ReglagesUrssaf r;
    r.hoteApi =
        s->value(QStringLiteral("Urssaf/HoteApi"), QStringLiteral("api.urssaf.fr")).toString().trimmed();
    r.hoteTest =
        s->value(QStringLiteral("Urssaf/HoteTest"), QStringLiteral("api-edi.urssaf.fr")).toString().trimmed();
    // The default serves only when the key is absent: a host stored as an empty text stays empty.
    r.hoteInsee = s->value(QStringLiteral("Insee/Hote"), QStringLiteral("api.insee.fr")).toString().trimmed();
    r.connexion.caFile = s->value(QStringLiteral("Urssaf/FichierCA")).toString();
    // Set before readTimeouts receives the options, so the 60 seconds are already in place when
    // the settings are applied.
    r.connexion.readTimeoutSec = 60;
    // Opened only after the full keys are read: inside the group, "Urssaf/HoteApi" would be looked
    // up as "Urssaf/Urssaf/HoteApi".
    s->beginGroup(QStringLiteral("Urssaf"));
    HttpsClient::readTimeouts(*s, r.connexion);
    s->endGroup();
    return r;
}

QString ReglagesUrssaf::UrlApi(const char* chemin) const {
    return HttpsClient::httpsUrl(hoteApi, QLatin1String(chemin));
}

QString ReglagesUrssaf::UrlTest(const char* chemin) const {
    return HttpsClient::httpsUrl(hoteTest, QLatin1String(chemin));
}

QString ReglagesUrssaf::UrlInsee(const char* chemin) const {
    return HttpsClient::httpsUrl(hoteInsee, QLatin1String(chemin));
}

IdentifiantsScelles IdentifiantsTestUrssaf() {
    return lire("Urssaf/TestClientId", "Urssaf/TestClientSecret");
}

IdentifiantsScelles IdentifiantsInsee() {
    return lire("Insee/Cle", "Insee/Secret");
}

void EnregistrerIdentifiantsTestUrssaf(const QString& id, const QString& secret) {
    ecrire("Urssaf/TestClientId", id, "Urssaf/TestClientSecret", secret);
}

void EnregistrerIdentifiantsInsee(const QString& cle, const QString& secret) {
    ecrire("Insee/Cle", cle, "Insee/Secret", secret);
}

QString AdresseAssistanceUrssaf() {
    return UserSettings::open()->value(QStringLiteral("Urssaf/AdresseAssistance")).toString().trimmed();
}
