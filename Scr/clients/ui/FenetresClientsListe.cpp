/*
 * Registers under the name "TFrmClients" an opener that creates the client list with the caller's
 * widget as parent.
 */
#include "clients/ui/FenetresClientsListe.h"

#include "clients/ui/FClients.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"

void InstallerFenetresClientsListe() {
    EnregistrerOuvreur(QStringLiteral("TFrmClients"), [](QWidget* parent) {
        CreerFicheSelect(FrmClients, [parent] { return new TFrmClients(parent); });
    });
}
