#pragma once

// At start-up: the openers of the URSSAF windows that the main window's commands open: the
// registration of a client ("Inscrire client", on the ClientSAPChoisi picked), the payment
// requests and their follow-up.
namespace sap {
void InstallerFenetresDemandes();
} // namespace sap
