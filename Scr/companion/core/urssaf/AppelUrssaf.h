#pragma once
#include "companion/core/urssaf/JsonUrssaf.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

struct ReglagesUrssaf;

// What every call of the web client shares: the headers of each kind of call, the token of an
// operation, one exchange with its answer, the texts of the statuses, and the task logs with the
// French explanations of the API's error codes.

// The answer of one call: HTTP status, reason phrase and body.
struct ReponseUrssaf {
    long statut = 0;
    QString raison;
    QByteArray corps;
};

// The token of one user operation, kept in memory for that operation only. A 401 on a call
// renews it once (Renouveler) and the call is made again.
class JetonOperation {
public:
    explicit JetonOperation(QString valeur, std::function<QString()> renouveler = {});
    const QString& Valeur() const { return valeur_; }
    // True when a new token was obtained (at most once per operation).
    bool Renouveler();

private:
    QString valeur_;
    std::function<QString()> renouveler_;
};

namespace appel_urssaf {

inline constexpr const char* kAcceptLarge = "application/json, text/plain; q=0.9, text/html;q=0.8,";
inline constexpr const char* kAcceptCharset = "utf-8, *;q=0.8";

// The headers after "Authorization", in the order they are sent.
QList<QByteArray> EntetesInscription();  // registration
QList<QByteArray> EntetesEnvoiDemande(); // payment request
QList<QByteArray> EntetesRecherche();    // payment-request search, client status
QList<QByteArray> EntetesInsee();        // INSEE commune search

// One call with the bearer token of the operation; a 401 renews the token once and the call is
// made again. Throws HttpsClient::Error on a transport failure.
ReponseUrssaf Appeler(const ReglagesUrssaf& reglages, const QByteArray& methode, const QString& url,
                      JetonOperation& jeton, const QList<QByteArray>& entetes, const QByteArray& corps);

// The texts of the statuses.
QString MessageSecurite(long statut, const QString& action, bool prefixeSecurite = false);
QString Message429();
QString MessageIllisible();
// The French text of a transport failure.
QString MessageTransport(bool delaiDepasse);

// The task log of an operation started now: its path in the work folder (the folder made).
QString NouveauJournal(const char* tache);
// The three lines that open a log: 75 hyphens, the date and time and the title, 75 hyphens.
void EnTeteJournal(const QString& fichier, const QString& titre);

enum class Lecteur { Inscription, Paiement };
// The three lines of an error (code, message, description in their JSON text forms) and the
// explanation lines of a known code. Returns the code without its double quotes.
QString JournaliserErreur(const QString& fichier, const Json& erreur, Lecteur lecteur);

} // namespace appel_urssaf
