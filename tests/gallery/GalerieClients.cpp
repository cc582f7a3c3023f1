// The windows of the clients.
#include "clients/core/MClient.h"
#include "clients/ui/FAjoutModClient_2.h"
#include "clients/ui/FSAPSelCommuneNaiss.h"
#include "clients/ui/FSAPSelPaysNaiss.h"
#include "clients/ui/FSaisieContact.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "gallery/Galerie.h"
#include "settings/core/ComposantsModule.h"

#include <memory>

BRV_GALERIE(TFrmSAPSelPaysNaiss, [] { return std::make_unique<TFrmSAPSelPaysNaiss>(); });
BRV_GALERIE(TFrmSAPSelCommuneNaiss, [] { return std::make_unique<TFrmSAPSelCommuneNaiss>(); });

// The card of a sample client as "Modifier" shows it, with its head office, phones and a contact.
BRV_GALERIE_PAGES(TFrmAjoutModClient_2, "PcPages", [] {
    TSQuery* q = CreerRequete(nullptr, "QrGalerie", QString());
    const std::unique_ptr<TSQuery> garde(q);
    for (const char* sql :
         {"UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, ADR_INCONNUE, "
          "ADR_FORCEE) VALUES ('C0003', '12 rue des Lilas', '13001', 'MARSEILLE', 'France', 'F', 'F')",
          "UPDATE CLIENT SET CIVILITE = 2, SIRET = '73282932000074', CLI_ANNEE_CREATION = 2021 WHERE CLI_CODE = "
          "'C0003'",
          "UPDATE OR INSERT INTO CLI_TEL (CLI_CODE, CLI_PREF_TEL, CLI_TEL_FIXE, CLI_PREF_PORT, CLI_PORT) VALUES "
          "('C0003', '+33', '491234567', '+33', '612345678')",
          "UPDATE OR INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_FONCTION, CLI_MAIL, CLI_CIVILITE, "
          "ENVOI_FACT) VALUES ('C0003', 'MARTIN Sophie', 'Gérante', 'sophie.martin@exemple.fr', 1, 'T')"}) {
        q->SetSQL(QString::fromUtf8(sql));
        q->ExecSQL();
    }
    auto* md = new TMdClient;
    MdClient = md;
    md->FiltreClients(QString());
    md->TblClient->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("C0003"));
    md->TblClient->Edit();
    auto frm = std::make_unique<TFrmAjoutModClient_2>();
    md->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmSaisieContact, [] {
    auto* md = new TMdClient;
    MdClient = md;
    md->FiltreClients(QString());
    md->TblClient->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("C0003"));
    md->OuvrirSatellites();
    md->TblContactCli->Edit();
    auto frm = std::make_unique<TFrmSaisieContact>();
    md->setParent(frm.get());
    return frm;
});
