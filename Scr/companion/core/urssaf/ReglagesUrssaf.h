#pragma once
#include "platform/net/HttpsClient.h"

#include <QString>

// The installation settings of the web client, in the user settings key: the hosts of the URSSAF
// API ("Urssaf/HoteApi"), of its test environment ("Urssaf/HoteTest") and of the INSEE API
// ("Insee/Hote"), https only; the authorities to trust ("Urssaf/FichierCA", the system's when
// empty); the time-outs ("Urssaf/DelaiConnexion", "Urssaf/DelaiLecture", "Urssaf/DelaiTotal").
// The credentials of the test environment ("Urssaf/TestClientId", "Urssaf/TestClientSecret") and
// of the INSEE account ("Insee/Cle", "Insee/Secret") are kept sealed by SecretStore, the
// identifiers too, and opened only for the token call.
struct ReglagesUrssaf {
    QString hoteApi, hoteTest, hoteInsee;
    HttpsClient::Options connexion;

    static ReglagesUrssaf Lire();

    // The addresses of the calls; a host setting of another form raises HttpsClient::Error.
    QString UrlApi(const char* chemin) const;
    QString UrlTest(const char* chemin) const;
    QString UrlInsee(const char* chemin) const;
};

// The two credentials of a token call, opened from their sealed settings; empty when unset or
// when they cannot be opened here.
struct IdentifiantsScelles {
    QString id, secret;
};
IdentifiantsScelles IdentifiantsTestUrssaf();
IdentifiantsScelles IdentifiantsInsee();
// Seals and stores them (the settings windows and the tests).
void EnregistrerIdentifiantsTestUrssaf(const QString& id, const QString& secret);
void EnregistrerIdentifiantsInsee(const QString& cle, const QString& secret);

// The address of the URSSAF immediate advance's service desk (setting "Urssaf/AdresseAssistance"),
// to which a mistyped registration mail is reported; empty while the installation has none.
QString AdresseAssistanceUrssaf();

namespace chemins_urssaf {
inline constexpr const char* Jeton = "/api/oauth/v1/token";
inline constexpr const char* Particulier = "/atp/v1/tiersPrestations/particulier";
inline constexpr const char* DemandePaiement = "/atp/v1/tiersPrestations/demandePaiement";
inline constexpr const char* Rechercher = "/atp/v1/tiersPrestations/demandePaiement/rechercher";
inline constexpr const char* JetonInsee = "/token";
inline constexpr const char* Communes = "/metadonnees/V1/geo/communes";
} // namespace chemins_urssaf
