#pragma once

// Registers the clients' reference windows that the main window opens by name: the postal-code
// list ("TFrmCodePostaux", menu entry "Codes Postaux").
void InstallerFenetresReferences();
