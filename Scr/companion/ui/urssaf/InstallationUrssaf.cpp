/*
 * Registers the URSSAF look-ups, window and services, and implements those services. Each service
 * call builds its own module and client and drops them on return, so no state passes from one call
 * to the next.
 */
#include "companion/ui/urssaf/InstallationUrssaf.h"

#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/core/urssaf/MajComptesClients.h"
#include "companion/core/urssaf/ModuleUrssafBase.h"
#include "companion/core/urssaf/UClasses.h"
#include "companion/ui/FAideClientSAP.h"
#include "companion/ui/urssaf/FAttenteAICI.h"
#include "companion/ui/urssaf/FClientsAICI.h"

namespace sap {

int TServicesUrssafCompagnon::MajComptesClientsPrincipale(
    const QStringList& cliCodes, const std::function<void(const QString& fichierLog)>& resultats) {
    // Declared before the client that receives them, so module and fenetres are destroyed after
    // it.
    TModuleUrssafBase module;
    FenetresUrssaf fenetres;
    // The hook is set only for a caller that wants the log; its first argument is dropped and the
    // file alone passed on.
    if (resultats)
        fenetres.memoImport = [resultats](const QString&, const QString& fichier) { resultats(fichier); };
    TClientUrssaf client(module, fenetres);
    const std::unique_ptr<JetonOperation> jeton = JetonMajComptes(client);
    RafraichissementStatuts run;
    {
        // The inner block destroys the waiting window before ConclureMajComptes runs.
        TFrmAttenteAICI attente;
        run = MajComptesClients(client, module, *jeton, cliCodes, true, &attente);
    }
    ConclureMajComptes(run, fenetres);
    return run.xCompteurMajCompte;
}

QString TServicesUrssafCompagnon::accestoken(const QString& clientId, const QString& clientSecret) {
    TModuleUrssafBase module;
    return TClientUrssaf(module).accestoken(clientId.trimmed(), clientSecret.trimmed());
}

void InstallerFenetresUrssaf() {
    EnregistrerAidesClientSAP();
    EnregistrerOuvreur(Ouvreurs::ClientsAICI, [](QWidget*) { CreerFicheSelect(FrmClientsAICI); });
    EnregistrerServicesUrssaf(std::make_shared<TServicesUrssafCompagnon>());
}

} // namespace sap
