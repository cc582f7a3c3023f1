/*
 * Obtains access tokens from the URSSAF and INSEE services by the OAuth client credentials grant.
 * The token functions return one string, either the token or a French error text, and JetonUrssaf
 * tells the two apart by the leading word "Erreur". It wraps a good URSSAF token in a
 * JetonOperation able to ask for another, and JetonUrssafOuAbandon turns its failures into a
 * dialog and EAbort.
 */
#include "companion/core/urssaf/ModuleUrssaf.h"
#include "companion/core/urssaf/UClasses.h"

#include "common/core/MessageDlg.h"
#include "platform/os/SecretStore.h"

using namespace appel_urssaf;

namespace {

// Must keep starting with "Erreur": JetonUrssaf would otherwise take this text for a token.
const QString kConnexionUrssaf = QStringLiteral(
    "Erreur : Connexion impossible à l'API Tiers de prestation, veuillez vérifier votre connexion internet");
const QString kConnexionInsee = QStringLiteral(
    "Erreur : Connexion impossible à l'API de l'INSEE, veuillez vérifier votre connexion internet");

} // namespace

TClientUrssaf::TClientUrssaf(IModuleUrssaf& module, FenetresUrssaf fenetres)
    : module_(module), fenetres_(std::move(fenetres)), reglages_(ReglagesUrssaf::Lire()) {}

// Returns the token or an error text and lets no HttpsClient::Error out of the exchange.
// erreurLecture covers both a failed exchange and a 200 answer without a usable access_token;
// other statuses give a text such as "Erreur code : 401 Unauthorized".
QString TClientUrssaf::JetonClientCredentials(const QString& url, const QString& id, const QString& secret,
                                              bool scope, const QString& erreurLecture) {
    HttpsClient::Request q;
    q.method = "POST";
    q.url = url;
    q.headers = {"Content-Type: application/x-www-form-urlencoded", QByteArray("Accept: ") + kAcceptLarge,
                 QByteArray("Accept-Charset: ") + kAcceptCharset};
    q.body = "grant_type=client_credentials";
    if (scope)
        q.body += "&scope=homeplus.tiersprestations";
    // The credentials travel in the user and password fields of the request, apart from the form
    // body.
    q.user = id;
    q.password = secret;
    HttpsClient::Response r;
    try {
        r = HttpsClient::exchange(q, reglages_.connexion);
    } catch (const HttpsClient::Error&) {
        return erreurLecture;
    }
    if (r.status != 200)
        return QStringLiteral("Erreur code : ") + QString::number(r.status) + QLatin1Char(' ') +
               QString::fromUtf8(r.reason);
    Json j;
    const QString jeton =
        json_urssaf::Analyser(r.body, j) ? json_urssaf::Valeur(j, "access_token") : QString();
    return jeton.isEmpty() ? erreurLecture : jeton;
}

QString TClientUrssaf::accestoken(const QString& clientId, const QString& clientSecret) {
    QString url;
    try {
        url = reglages_.UrlApi(chemins_urssaf::Jeton);
    } catch (const HttpsClient::Error&) {
        return kConnexionUrssaf;
    }
    return JetonClientCredentials(url, clientId, clientSecret, true, kConnexionUrssaf);
}

// Same exchange as accestoken, sent to the address given by UrlTest.
QString TClientUrssaf::accestokenTDAE(const QString& clientId, const QString& clientSecret) {
    QString url;
    try {
        url = reglages_.UrlTest(chemins_urssaf::Jeton);
    } catch (const HttpsClient::Error&) {
        return kConnexionUrssaf;
    }
    return JetonClientCredentials(url, clientId, clientSecret, true, kConnexionUrssaf);
}

QString TClientUrssaf::accestokeninsee() {
    QString url;
    try {
        url = reglages_.UrlInsee(chemins_urssaf::JetonInsee);
    } catch (const HttpsClient::Error&) {
        return kConnexionInsee;
    }
    const IdentifiantsScelles insee = IdentifiantsInsee();
    return JetonClientCredentials(url, insee.id, insee.secret, false, kConnexionInsee);
}

// Gives one of three outcomes: clientIdVide when no identifier is set, erreur with a text, or
// jeton. In the first case erreur is not filled in, so callers should test clientIdVide before the
// rest.
TClientUrssaf::JetonServPers TClientUrssaf::JetonUrssaf() {
    JetonServPers r;
    const IdentifiantsApi ids = module_.IdentifiantsServPers();
    if (ids.clientId.trimmed().isEmpty()) {
        r.clientIdVide = true;
        return r;
    }
    // The secret is opened for the token call alone, and again for a renewal.
    const auto jeton = [this, ids]() -> QString {
        QString secret;
        try {
            secret = SecretStore::unseal(ids.secretScelle);
        } catch (const SecretStore::ESecretError& e) {
            // The prefix makes the test below see this failure as an error, whatever the message
            // says.
            return QStringLiteral("Erreur : ") + e.message();
        }
        const QString t = accestoken(ids.clientId.trimmed(), secret);
        secret.fill(QLatin1Char(' '));
        return t;
    };
    const QString premier = jeton();
    if (premier.startsWith(QLatin1String("Erreur"))) {
        r.erreur = premier;
        return r;
    }
    // The function is kept for renewals and captures this, so the JetonOperation must not outlive
    // this client. The identifiers are captured by value and stay usable after the return.
    r.jeton = std::make_unique<JetonOperation>(premier, jeton);
    return r;
}

// Returns a token that is not null, or leaves by EAbort after a dialog. suite is added to the
// error text, but not to sansIdentifiant.
std::unique_ptr<JetonOperation> TClientUrssaf::JetonUrssafOuAbandon(const QString& sansIdentifiant,
                                                                    const QString& suite) {
    JetonServPers j = JetonUrssaf();
    if (j.clientIdVide) {
        MessageDlgErreur(sansIdentifiant);
        throw EAbort();
    }
    if (!j.jeton) {
        MessageDlgErreur(j.erreur + suite);
        throw EAbort();
    }
    return std::move(j.jeton);
}
