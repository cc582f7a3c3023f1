#pragma once
#include <QDateTime>
#include <QString>

class QWidget;
class THistoriqueClient;

// Registers the client-history window that the main window's "Historique Client" entry opens by
// name ("TFrmHistoriqueClient"): the client look-up, the period, the computation, the window.
void InstallerFenetresClientsHistorique();

// The history of one client as every history entry runs it: the period dialog, the computation
// into the given datasets, then the history window modally when there is a history.
void AfficherHistoriqueClient(THistoriqueClient& donnees, const QString& cliCode,
                              const QString& raisonSociale, QWidget* parent = nullptr);
