#pragma once

// Registers the deposit invoices' windows: the list "TFrmFactures_AC" of the main menu, the
// deposit cash-in of the sales documents (the payment dialogs already registered keep theirs) and
// the sales editor's "Acomptes client".
void InstallerFenetresAcomptes();
