// The history figures of the client module: its history datasets are those of one history
// computation it owns, made at its first use.
#include "clients/core/HistoriqueClient.h"
#include "clients/core/MClient.h"
#include "common/core/QrSigma.h"

THistoriqueClient& HistoriqueModuleClient(TMdClient& md) {
    auto* h =
        md.findChild<THistoriqueClient*>(QStringLiteral("HistoriqueClient"), Qt::FindDirectChildrenOnly);
    if (!h) {
        h = new THistoriqueClient(&md);
        md.CdsFactClient = h->CdsFactClient;
        md.CdsTablBord = h->CdsTablBord;
        md.CdsArticleClient = h->CdsArticleClient;
        md.CdsArticleClientFFE = h->CdsArticleClientFFE;
        md.QrFacture = h->QrFacture;
        md.QrFactAct = h->QrFactAct;
    }
    return *h;
}

bool TMdClient::HistoriqueClient(const QString& codeClient, const QDateTime& debut, const QDateTime& fin,
                                 bool nonRegleesSeules, double& solde) {
    const auto resultat =
        HistoriqueModuleClient(*this).HistoriqueClient(codeClient, debut, fin, nonRegleesSeules);
    if (resultat)
        solde = *resultat;
    return resultat.has_value();
}

// The rules show no window: the articles window is opened by its opener once this has run, when
// the client bought something.
void TMdClient::ChargerArticlesClient() {
    const QString code = TblClient->Active() && !TblClient->IsEmpty()
                             ? TblClient->FieldByName(QStringLiteral("CLI_CODE")).AsString()
                             : QString();
    HistoriqueModuleClient(*this).ChargerArticlesClient(code);
}
