#pragma once
#include <QDateTime>
#include <QString>

class QWidget;
class THistoriqueClient;

// Registers the client-history windows that other windows open by name: "TFrmHistoriqueClient"
// (the main menu's "Historique Client": the client look-up, then the period, the computation and
// the window; from the client list, for its current client) and "TFrmArticleClient" (the list's
// "Statistiques", for its current client).
void InstallerFenetresClientsHistorique();

// The history of one client as every history entry runs it: the period dialog, the computation
// into the given datasets, then the history window modally when there is a history.
void AfficherHistoriqueClient(THistoriqueClient& donnees, const QString& cliCode,
                              const QString& raisonSociale, QWidget* parent = nullptr);
