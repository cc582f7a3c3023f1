#pragma once
#include "companion/core/OuvreursCompagnon.h"

#include <QString>
#include <functional>

// The checks of the companion main window's commands and its status refresh at show, without
// the window: each check shows its refusal in the error box and gives false, and the window then
// opens nothing.
namespace sap {

// "ATTESTATIONS FISCALES": the personal-services settings hold an approval (simple or quality).
bool ControleAttestationsFiscales();
// "Inscrire mes clients", before the look-up: there is at least one client.
bool ControleClientsExistent();
// "Inscrire mes clients", once a client is picked: not registered already, and confirmed (an
// abandon says "Inscription abandonnée").
bool ControleInscriptionClient(const ClientSAPChoisi& client);
// "Obtenir les informations sur le statut des comptes de mes clients": a client is registered.
bool ControleClientsInscrits();
// "Transmettre mes demandes de paiement": a client exists and one may get the advance.
bool ControleTransmettreDemandes();
// "Obtenir les informations sur mes demandes de paiement": a request was sent to URSSAF.
bool ControleSuiviDemandes();

// One contact for each registered client whose registration mail no contact holds; a failure
// is told and the refresh goes on.
void MajContactsClients();

// What the refresh asks of the main window: to shade itself while the progress window runs,
// and to show the processing results (the log) when the user asks for them.
struct FenetreStatutsClients {
    std::function<void(bool)> ombrer;
    std::function<void(const QString& fichierLog)> resultats;
};
// The main window's refresh at each show: the contacts, then, with the URSSAF API's client id
// set, registered clients, the services registered and the user's yes, the services' refresh of
// the registered clients' account states, the window shaded while it runs. The number of states
// that changed; -1 when nothing was asked.
int ActualiserStatutsClients(const FenetreStatutsClients& fenetre);

} // namespace sap
