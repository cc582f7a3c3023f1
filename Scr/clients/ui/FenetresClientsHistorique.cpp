#include "clients/ui/FenetresClientsHistorique.h"

#include "clients/core/HistoriqueClient.h"
#include "clients/ui/FHistoriqueClient.h"
#include "clients/ui/FSelHistoClient.h"
#include "common/ui/FAideClient.h"
#include "common/ui/Ouvreurs.h"

void AfficherHistoriqueClient(THistoriqueClient& donnees, const QString& cliCode,
                              const QString& raisonSociale, QWidget* parent) {
    const auto periode = SelectPeriodeHistoClient(parent);
    if (!periode)
        return;
    const auto solde = donnees.HistoriqueClient(cliCode, periode->Debut, periode->Fin, periode->NonReglees);
    if (!solde)
        return;
    TFrmHistoriqueClient frm(parent, cliCode, raisonSociale, periode->Debut, periode->Fin,
                             periode->NonReglees, *solde, donnees);
    frm.exec();
}

void InstallerFenetresClientsHistorique() {
    EnregistrerOuvreur(QStringLiteral("TFrmHistoriqueClient"), [](QWidget* parent) {
        const auto client = SelectClient();
        if (!client)
            return;
        // the menu's history computes on a module of its own, freed with the window
        THistoriqueClient donnees;
        AfficherHistoriqueClient(donnees, client->code, client->raisonSociale, parent);
    });
}
