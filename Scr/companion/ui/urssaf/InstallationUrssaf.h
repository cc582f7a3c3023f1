#pragma once
#include "companion/core/ServicesUrssaf.h"

// What the companion registers of the URSSAF immediate advance at start-up (main() calls it): the
// client look-ups, the registered clients' window, and the URSSAF services its main window's
// start-up refresh and its settings' connection test reach.
namespace sap {

// The services on the database and the installation's hosts: the refresh shows the progress
// window TFrmAttenteAICI.
class TServicesUrssafCompagnon : public IServicesUrssaf {
public:
    int MajComptesClientsPrincipale(const QStringList& cliCodes,
                                    const std::function<void(const QString& fichierLog)>& resultats) override;
    QString accestoken(const QString& clientId, const QString& clientSecret) override;
};

void InstallerFenetresUrssaf();

} // namespace sap
