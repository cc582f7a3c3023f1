#include "companion/core/CommandesCompagnon.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "companion/core/ServicesUrssaf.h"
#include "db/procedures/Compagnon.h"
#include "platform/data/DbTypes.h"
#include "sales/core/TransactionPrincipale.h"

namespace sap {
namespace {

TSQuery& ccRouvrir(const char* nom, const QVariantMap& parametres = {}) {
    TSQuery& q = MdBaseFactDev->Requete(QLatin1String(nom));
    q.Close();
    for (auto p = parametres.cbegin(); p != parametres.cend(); ++p)
        q.ParamByName(p.key()).SetValue(p.value());
    q.Open();
    q.First();
    return q;
}

bool ccRefus(const QString& message) {
    MessageDlgErreur(message);
    return false;
}

const QString kCreerClients = QStringLiteral(
    "Vous devez créer vos clients dans l'application Brevalis ME Altora + avant de les inscrire au "
    "service avance immédiate de crédit d'impôt");

} // namespace

bool ControleAttestationsFiscales() {
    const TSQuery& sp = ccRouvrir("QrServPers");
    if (!sp.IsEmpty() && (ChampVrai(sp, "SP_AGR_SIMPLE") || ChampVrai(sp, "SP_AGR_QUALITE")))
        return true;
    return ccRefus(QStringLiteral("Vous devez paramétrer les Services à la personne pour accéder à l'édition "
                                  "des attestations fiscales"));
}

bool ControleClientsExistent() {
    // Any client at all.
    if (ccRouvrir("QrNbClient").FieldByName(QStringLiteral("NB")).AsInteger() > 0)
        return true;
    return ccRefus(kCreerClients);
}

bool ControleInscriptionClient(const ClientSAPChoisi& client) {
    const TSQuery& inscription = ccRouvrir("QrCliSAP", {{QStringLiteral("CLI_CODE"), client.code}});
    if (!inscription.IsEmpty() && !TexteChamp(inscription, "ID_CLIENT_URSSAF").trimmed().isEmpty())
        return ccRefus(QStringLiteral("Votre client a déjà été inscrit au service"));
    const TSQuery& fiche = ccRouvrir("QrRechClient", {{QStringLiteral("CLI_CODE"), client.code}});
    const QString nom = fiche.IsEmpty() ? client.nom : TexteChamp(fiche, "CLI_RAISOC");
    if (!MessageDlgInfoAsk(QStringLiteral("Confirmez-vous que vous souhaitez inscrire le client ") +
                               nom.toHtmlEscaped() + QStringLiteral(" ?"),
                           QString())) {
        MessageDlgInfo(QStringLiteral("Inscription abandonnée"));
        return false;
    }
    return true;
}

bool ControleClientsInscrits() {
    if (!ccRouvrir("QrRechClientsEligibles2").IsEmpty())
        return true;
    return ccRefus(QStringLiteral("Vous n'avez aucun client inscrit au dispositif d'avance immédiate"));
}

bool ControleTransmettreDemandes() {
    if (!ControleClientsExistent())
        return false;
    if (!ccRouvrir("QrRechClientsEligibles").IsEmpty())
        return true;
    return ccRefus(
        QStringLiteral("Vous n'avez aucun client ouvrant droit à l'accès au dispositif d'avance immédiate"));
}

bool ControleSuiviDemandes() {
    if (!ccRouvrir("QrSAPDdePaiement").IsEmpty())
        return true;
    return ccRefus(
        QStringLiteral("Aucune demande de paiement n'a été transmise à l'Urssaf, suivi impossible"));
}

void MajContactsClients() {
    try {
        EnTransactionPrincipale([] { Bdd::SAP_CONTACT_CLI(); });
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        MessageDlgErreur(QStringLiteral(
            "Une erreur s'est produite lors de la mise à jour de la fiche contact de votre client"));
    }
}

int ActualiserStatutsClients(const FenetreStatutsClients& fenetre) {
    MajContactsClients();
    IServicesUrssaf* urssaf = ServicesUrssaf();
    const TSQuery& sp = ccRouvrir("QrServPers");
    if (sp.IsEmpty() || TexteChamp(sp, "CLIENT_ID").trimmed().isEmpty() || !urssaf)
        return -1;
    TSQuery& clients = ccRouvrir("QrClientSAP");
    if (clients.IsEmpty() ||
        !MessageDlgInfoAsk(
            QStringLiteral("Voulez-vous mettre à jour le statut des comptes de vos clients ? "), QString()))
        return -1;
    QStringList codes;
    for (clients.First(); !clients.Eof(); clients.Next())
        codes << TexteChamp(clients, "CLI_CODE");
    struct Ombre {
        const FenetreStatutsClients& f;
        explicit Ombre(const FenetreStatutsClients& fenetre) : f(fenetre) {
            if (f.ombrer)
                f.ombrer(true);
        }
        ~Ombre() {
            if (f.ombrer)
                f.ombrer(false);
        }
    } ombre(fenetre);
    return urssaf->MajComptesClientsPrincipale(codes, fenetre.resultats);
}

} // namespace sap
