#pragma once

class QWidget;
struct AppelImportAncienneVersion;

// Registers the opener "ImportAncienneVersion" (common/ui/OuvreurImport.h).
void InstallerFenetresImport();

// One take-over as its callers ask for it: the older database chosen in the work folder
// ("Sélectionner la base de données de la version Vintra", *.gdb *.fdb *.fbk), checked,
// confirmed, taken over behind the wait window, the rows refused shown on request
// (TFrmMemoImport), and the program asked to end. appel.importe tells whether it was.
void ImporterAncienneVersion(QWidget* parent, AppelImportAncienneVersion& appel);
