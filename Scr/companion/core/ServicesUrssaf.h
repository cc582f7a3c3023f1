#pragma once
#include "common/core/Sablier.h"

#include <QString>
#include <memory>

// The progress window of the status refresh: the clients processed out of the total.
class IAttenteStatuts {
public:
    virtual ~IAttenteStatuts() = default;
    virtual void Avancer(int traites, int total) = 0;
};

// The URSSAF API's client as the companion's main window and settings reach it. Its subsystem
// registers it at start-up (EnregistrerServicesUrssaf); until then none is there: the commands
// that need it stay disabled and the main window's status refresh asks nothing.
class IServicesUrssaf {
public:
    virtual ~IServicesUrssaf() = default;
    // An access token for the API client's id and secret (the secret as the settings store it);
    // a text starting with "Erreur" and the reason when it was refused.
    virtual QString accestoken(const QString& clientId, const QString& secret) = 0;
    // The account status of one registered client fetched from URSSAF and stored on its CLI_SAP
    // row, one line written into the log file; true when the status differs from statutAvant.
    // When URSSAF refuses (too many requests, an expired token, a server error) it has told why
    // and ends with EAbort: the refresh stops at that client.
    virtual bool ObtenirStatutClientPrincipale(const QString& token, const QString& idClientUrssaf,
                                               const QString& statutAvant, const QString& cliCode,
                                               const QString& fichierLog) = 0;
    // The progress window of the refresh ("TFrmAttenteAICI"), shown at once over `total`
    // clients; the waiting window with a bar when the subsystem gives none of its own.
    virtual std::unique_ptr<IAttenteStatuts> AttenteStatuts(int total);
};

namespace sap {
// "… : 3 / 12", the counts as the progress window shows them (zero as "-").
QString TexteStatuts(int traites, int total);
// The registered services; null while none is.
IServicesUrssaf* ServicesUrssaf();
bool ServicesUrssafDisponibles();
// Registers (or, with null, removes) the services.
void EnregistrerServicesUrssaf(std::shared_ptr<IServicesUrssaf> services);
} // namespace sap
