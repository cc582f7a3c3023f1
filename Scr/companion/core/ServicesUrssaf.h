#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The URSSAF API's client as the companion's main window reaches it. Its subsystem registers it
// at start-up (EnregistrerServicesUrssaf); until then none is there: the commands that need it
// stay disabled and the main window's status refresh asks nothing.
class IServicesUrssaf {
public:
    virtual ~IServicesUrssaf() = default;
    // The start-up refresh of the account states of the registered clients given, in their order:
    // one token on the user's credentials, the start-up routine's call for each client still to
    // check, the progress window over the run, and its end told ("Aucun changement de statut pour
    // vos clients", or the offer of its log, which `resultats` shows). The number of states that
    // changed. Without a token, or when URSSAF refuses, it has told why and ends with EAbort.
    virtual int
    MajComptesClientsPrincipale(const QStringList& cliCodes,
                                const std::function<void(const QString& fichierLog)>& resultats) = 0;
    // A token of the URSSAF API for these credentials ("TESTER MA CONNEXION" of the settings, on
    // the values typed): the token, or the text beginning with "Erreur" that says why none came.
    // The token is not kept.
    virtual QString accestoken(const QString& clientId, const QString& clientSecret) = 0;
};

namespace sap {
// The registered services; null while none is.
IServicesUrssaf* ServicesUrssaf();
bool ServicesUrssafDisponibles();
// Registers (or, with null, removes) the services.
void EnregistrerServicesUrssaf(std::shared_ptr<IServicesUrssaf> services);
} // namespace sap
