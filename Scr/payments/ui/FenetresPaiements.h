#pragma once

// Registers the payments' windows under their class names (the payment modes, the bank names, the
// treasury posts, the cheque remittance slips, the transfers, and the quick adds of a payment mode
// and of a treasury post that other screens open) and the account pickers of the layouts
// (common/core/ServicesBanques.h).
void InstallerFenetresPaiements();
