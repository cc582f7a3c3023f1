#pragma once

// At start-up: the openers of the personal-services entries (TFrmLstFacturesSP,
// TFrmAideDeclaNOVA, TFrmSelAttestationFiscaleSP) and the PDF of the fiscal certificates ("FI").
void InstallerFenetresServicesPersonne();
