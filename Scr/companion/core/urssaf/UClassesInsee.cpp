/*
 * Searches the communes known to the INSEE API for a date and a name filter, and hands the parsed
 * answer to EcrireRechercheInsee. Failures have messages naming the INSEE, so the call has its own
 * catch; refusals and empty searches end in EAbort.
 */
#include "companion/core/urssaf/RechercheInsee.h"
#include "companion/core/urssaf/UClasses.h"

#include "common/core/MessageDlg.h"
#include "platform/data/DbTypes.h"

#include <QUrl>

using namespace appel_urssaf;

void TClientUrssaf::RechercheCodeInsee(JetonOperation& jeton, const QString& date, const QString& filtreNom,
                                       bool outreMer) {
    // Encodes the value but not the name, which must be plain ASCII. A filter "L'Île" becomes
    // "L%27%C3%8Ele".
    const auto parametre = [](const char* nom, const QString& valeur) {
        return QLatin1String(nom) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(valeur));
    };
    ReponseUrssaf r;
    try {
        // Built inside the try because UrlInsee can raise HttpsClient::Error too.
        const QString url = reglages_.UrlInsee(chemins_urssaf::Communes) + QLatin1Char('?') +
                            parametre("date", date) + QLatin1Char('&') + parametre("filtreNom", filtreNom) +
                            QLatin1Char('&') +
                            parametre("com", outreMer ? QStringLiteral("True") : QStringLiteral("False"));
        r = Appeler(reglages_, "GET", url, jeton, EntetesInsee(), {});
    } catch (const HttpsClient::Error& e) {
        Refuser(e.timedOut() ? QStringLiteral("L'API de l'INSEE n'a pas répondu dans le délai imparti, "
                                              "veuillez réessayer ultérieurement")
                             : QStringLiteral("Connexion impossible à l'API de l'INSEE, veuillez vérifier "
                                              "votre connexion internet"));
    }
    switch (r.statut) {
    case 200:
        EcrireRechercheInsee(ReadJSONINSEE(r.corps));
        return;
    // Finding nothing is shown as information, not as an error, yet EAbort still stops the caller,
    // which has no new result to use.
    case 404:
        MessageDlgInfo(QStringLiteral("Aucun résultat trouvé, veuillez vérifier les données saisies"));
        throw EAbort();
    case 500:
        Refuser(QStringLiteral("Erreur interne du serveur de l'INSEE"));
    default:
        return;
    }
}
