#include "clients/ui/FenetresClientsHistorique.h"

#include "clients/core/HistoriqueClient.h"
#include "clients/core/MClient.h"
#include "clients/ui/FArticleClient.h"
#include "clients/ui/FHistoriqueClient.h"
#include "clients/ui/FSelHistoClient.h"
#include "common/core/QrSigma.h"
#include "common/ui/FAideClient.h"
#include "common/ui/Ouvreurs.h"

namespace {

// The current client of the client module given (the client list's), when it is on one.
std::optional<TChoixTiers> clientCourant(const TMdClient* md) {
    if (!md || !md->TblClient->Active() || md->TblClient->IsEmpty())
        return std::nullopt;
    return TChoixTiers{md->TblClient->FieldByName(QStringLiteral("CLI_CODE")).AsString(),
                       md->TblClient->FieldByName(QStringLiteral("CLI_RAISOC")).AsString()};
}

} // namespace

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
    // From the client list, its current client; from the main menu, the client picked, computed on
    // a module of its own freed with the window.
    EnregistrerOuvreur<TMdClient>(QStringLiteral("TFrmHistoriqueClient"), [](QWidget* parent, TMdClient* md) {
        if (const auto client = clientCourant(md)) {
            AfficherHistoriqueClient(HistoriqueModuleClient(*md), client->code, client->raisonSociale,
                                     parent);
            return;
        }
        const auto client = SelectClient();
        if (!client)
            return;
        THistoriqueClient donnees;
        AfficherHistoriqueClient(donnees, client->code, client->raisonSociale, parent);
    });
    // "Statistiques" of the client list: the articles its current client bought.
    EnregistrerOuvreur<TMdClient>(QStringLiteral("TFrmArticleClient"), [](QWidget* parent, TMdClient* md) {
        if (const auto client = clientCourant(md))
            AfficherArticlesClient(HistoriqueModuleClient(*md), client->code, parent);
    });
}
