/*
 * Registers one opener for each of three windows. An opener builds its window through
 * CreerFicheSelect, which is handed the file's pointer for that window and a factory.
 */
#include "companion/ui/urssaf/InstallationDemandes.h"

#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/ui/urssaf/FDdePaiement.h"
#include "companion/ui/urssaf/FInfosDdePaiement.h"
#include "companion/ui/urssaf/FInscrireClient.h"

#include <QPointer>

namespace sap {

namespace {
// A QPointer becomes null by itself when its window is destroyed, so no dangling address is left
// here.
QPointer<TFrmInscrireClient> FrmInscrireClient;
QPointer<TFrmDdePaiement> FrmDdePaiement;
QPointer<TFrmInfosDdePaiement> FrmInfosDdePaiement;
} // namespace

void InstallerFenetresDemandes() {
    EnregistrerOuvreur<ClientSAPChoisi>(Ouvreurs::InscrireClient, [](QWidget* parent,
                                                                     ClientSAPChoisi* client) {
        // Without a client or a code there is no record to work on, so the request ends silently.
        if (!client || client->code.isEmpty())
            return;
        const ClientSAPChoisi c = *client;
        CreerFicheSelect(FrmInscrireClient, [&] { return new TFrmInscrireClient(c.nom, c.code, parent); });
    });
    EnregistrerOuvreur(Ouvreurs::DdePaiement, [](QWidget* parent) {
        CreerFicheSelect(FrmDdePaiement, [&] { return new TFrmDdePaiement(parent); });
    });
    EnregistrerOuvreur(Ouvreurs::InfosDdePaiement, [](QWidget* parent) {
        CreerFicheSelect(FrmInfosDdePaiement, [&] { return new TFrmInfosDdePaiement(parent); });
    });
}

} // namespace sap
