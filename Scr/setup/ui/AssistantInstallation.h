#pragma once

class QWidget;

// The first run: shows the set-up wizard modally and waits. True when the start-up must not go
// on as before: the set-up was saved (ENTREPRISE holds the company), or a backup was restored
// (WDonneesImportees set: the program ends and is started again). False when the user left the
// wizard: ENTREPRISE is still empty and the program ends.
bool ExecuterAssistantInstallation(QWidget* parent = nullptr);

// Registers the windows of the set-up that other subsystems open by name: TFrmParamEcran7,
// opened by the home page's refresh while the company's fund is "R"; the header designer
// TFrmParamEdt (the main window's hidden "Edition" entry); the assistants of the settings'
// languages and trading entities, TFrmLangueEtape1 and TFrmEntites, opened by their pages on the
// settings module (SaisieListeParametrage).
void InstallerFenetresInstallation();
