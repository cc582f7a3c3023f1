#pragma once

// Registers the client list window that the main window's menu opens by name ("TFrmClients",
// "Gestion du fichier client").
void InstallerFenetresClientsListe();
