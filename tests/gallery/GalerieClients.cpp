// The windows of the clients.
#include "clients/core/MClient.h"
#include "clients/ui/FChoixExport.h"
#include "clients/ui/FChoixSuiviNote.h"
#include "clients/ui/FClients.h"
#include "clients/ui/FInfosCli.h"
#include "clients/ui/FModCodeCli.h"
#include "clients/ui/FSAPSelCommuneNaiss.h"
#include "clients/ui/FSAPSelPaysNaiss.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "gallery/Galerie.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/ui/RadioGroup.h"

namespace {
void ExecuterSqlClients(const QString& sql) {
    MdBaseFactDev->DbFactDev().Connection().executeScript(sql);
}

// The sample's clients with their head office, one registered for the immediate advance, one
// refused, one inactive, a reminder and attached documents.
void gcClientsListe() {
    ExecuterSqlClients(QStringLiteral(
        "UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, ADR_FORCEE, "
        "ADR_INCONNUE) VALUES ('C0001', '3 place du Marché', '69001', 'LYON', 'FRANCE', 'F', 'F');"
        "UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, ADR_FORCEE, "
        "ADR_INCONNUE) VALUES ('C0002', '12 rue des Écoles', '75011', 'PARIS', 'FRANCE', 'F', 'F');"
        "UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, ADR_FORCEE, "
        "ADR_INCONNUE) VALUES ('C0003', '8 chemin des Vignes', '33000', 'BORDEAUX', 'FRANCE', 'F', 'F');"
        "UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, ADR_FORCEE, "
        "ADR_INCONNUE) VALUES ('C0004', '1 avenue Victor Hugo', '44000', 'NANTES', 'FRANCE', 'F', 'F');"
        "UPDATE CLIENT SET CODE_PROSPECT = 'Salon 2024' WHERE CLI_CODE = 'C0002';"
        "UPDATE OR INSERT INTO CLI_SAP (CLI_CODE, ACTIF, STATUT_DP) VALUES ('C0003', 'T', 'OK');"
        "UPDATE OR INSERT INTO CLI_SAP (CLI_CODE, ACTIF, STATUT_DP) VALUES ('C0001', 'T', 'KO');"
        "UPDATE OR INSERT INTO CLI_NOTES (CLI_CODE, CLI_NOTE_DATE_CREAT, CLI_NOTE_RAPPEL, "
        "CLI_NOTE_DATE_ECHEANCE, STATUS, PRIORITE) VALUES ('C0002', '2024-03-01 10:00:00', 'T', "
        "'2024-04-15', 0, 0);"
        "UPDATE OR INSERT INTO DOCUMENTS (ID, CLI_CODE, LIBELLE, CHEMIN, FICHIER) "
        "VALUES (9001, 'C0004', 'Devis signé', '/tmp/', 'devis.pdf');"
        "UPDATE OR INSERT INTO DOCUMENTS (ID, CLI_CODE, LIBELLE, CHEMIN, FICHIER) "
        "VALUES (9002, 'C0004', 'Kbis', '/tmp/', 'kbis.pdf');"));
}

} // namespace

BRV_GALERIE(TFrmClients, [] {
    gcClientsListe();
    auto w = std::make_unique<TFrmClients>();
    w->RgStatut->SetItemIndex(0);
    return w;
});
BRV_GALERIE(TFrmChoixExport, [] { return std::make_unique<TFrmChoixExport>(); });
BRV_GALERIE(TFrmChoixSuiviNote, [] { return std::make_unique<TFrmChoixSuiviNote>(); });
BRV_GALERIE(TFrmModCodeCli, [] { return std::make_unique<TFrmModCodeCli>(QStringLiteral("C0002"), 7); });
BRV_GALERIE(TFrmInfosCli, [] {
    gcClientsListe();
    ExecuterSqlClients(QStringLiteral(
        "UPDATE OR INSERT INTO CLI_ADR_FACT (CLI_CODE, CLI_ADR1_FACT, CLI_CP_FACT, CLI_VILLE_FACT, "
        "CLI_PAYS_FACT, "
        "ADR_FORCEE, ADR_INCONNUE) VALUES ('C0001', '3 place du Marché', '69001', 'LYON', 'FRANCE', 'F', "
        "'F');"
        "UPDATE OR INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, ADR_FORCEE, "
        "ADR_INCONNUE) "
        "VALUES ('C0001', 'Entrepôt, 14 quai Rambaud', '69002', 'LYON', 'FRANCE', 'F', 'F');"
        "UPDATE OR INSERT INTO CLI_TEL (CLI_CODE, CLI_PREF_TEL, CLI_TEL_FIXE, CLI_PREF_PORT, CLI_PORT) "
        "VALUES ('C0001', '+33', '478000000', '+33', '612345678');"
        "UPDATE CLIENT SET CLI_SITE_WEB = 'www.epicerie-du-coin.fr', CLI_ACTIVITE = 'Épicerie fine' "
        "WHERE CLI_CODE = 'C0001';"
        "UPDATE OR INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_FONCTION, CLI_MAIL, CLI_TEL, "
        "CLI_CIVILITE, ENVOI_FACT) VALUES ('C0001', 'Mme Lefèvre', 'Gérante', 'contact@epicerie.fr', "
        "'478000001', "
        "1, 'T');"
        "UPDATE OR INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_FONCTION, CLI_MAIL, CLI_TEL, "
        "CLI_CIVILITE, ENVOI_FACT) VALUES ('C0001', 'M. Roux', 'Comptable', 'compta@epicerie.fr', "
        "'478000002', "
        "2, 'F');"));
    // The list's module on the client, owned by the window.
    auto* md = new TMdClient();
    md->FiltreClients(QString());
    md->TblClient->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("C0001"));
    auto w = std::make_unique<TFrmInfosCli>(md);
    md->setParent(w.get());
    return w;
});
BRV_GALERIE(TFrmSAPSelPaysNaiss, [] { return std::make_unique<TFrmSAPSelPaysNaiss>(); });
BRV_GALERIE(TFrmSAPSelCommuneNaiss, [] { return std::make_unique<TFrmSAPSelCommuneNaiss>(); });
