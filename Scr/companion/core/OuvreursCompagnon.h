#pragma once
#include <QDate>
#include <QString>

// The companion's screens that its main window opens by name (common/ui/Ouvreurs.h): each is
// registered by the subsystem that builds it; until then its command stays disabled.
namespace sap::Ouvreurs {
inline const QString ParametrageSAP = QStringLiteral("TFrmParametrageSAP");
inline const QString Planning = QStringLiteral("TFrmPlanning");
inline const QString TableauDeBord = QStringLiteral("TFrmTableauDeBord");
inline const QString AttestationsFiscales = QStringLiteral("TFrmSelAttestationFiscaleSP");
// The client look-ups, every client or those a payment request may be made for (their openers
// take a ClientSAPChoisi to fill, left as it was when nothing is chosen), and the registration
// window (it takes the ClientSAPChoisi of the client to register).
inline const QString AideClientSAP = QStringLiteral("TFrmAideClientSAP");
inline const QString AideClientSAPDDE = QStringLiteral("TFrmAideClientSAPDDE");
inline const QString InscrireClient = QStringLiteral("TFrmInscrireClient");
inline const QString ClientsAICI = QStringLiteral("TFrmClientsAICI");
inline const QString DdePaiement = QStringLiteral("TFrmDdePaiement");
inline const QString InfosDdePaiement = QStringLiteral("TFrmInfosDdePaiement");
// The detail of a personal-services invoice (it takes the FactureSAPChoisie to show).
inline const QString DetailFactureSP = QStringLiteral("TFrmDetailFactureSP");
// The mail to the URSSAF's service desk about a registered client (its opener takes a
// MailUrssafClient).
inline const QString EnvoyerMailUrssaf = QStringLiteral("TFrmEnvoyerMailUrssaf");
} // namespace sap::Ouvreurs

namespace sap {
// A client picked for the immediate advance: its code and name, empty when nothing was picked.
struct ClientSAPChoisi {
    QString code;
    QString nom;
};

// A personal-services invoice whose detail is shown: its client, number, type and date, and
// whether it is only looked at.
struct FactureSAPChoisie {
    QString client;
    QString numero;
    QString type = QStringLiteral("FA");
    QDate date;
    bool visu = false;
};

// What the registered clients' window hands the mail to the service desk: the client, the mail's
// subject and the document type its copy is filed under ("UR").
struct MailUrssafClient {
    QString cliCode;
    QString objet;
    QString typeDocument;
};
} // namespace sap
