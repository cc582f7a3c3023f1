// The companion's URSSAF windows: the two client look-ups (registered clients green or red), the
// registered clients' list and one client's account state, and the progress window of a refresh.
#include "companion/ui/FAideClientSAP.h"
#include "companion/ui/urssaf/FAttenteAICI.h"
#include "companion/ui/urssaf/FClientsAICI.h"
#include "gallery/Galerie.h"

namespace {

// Clients of the immediate advance in every state: activated, refused, waiting for their
// activation, not registered, and one without an address.
void clientsUrssafGalerie() {
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    const struct {
        const char *code, *nom, *cp, *ville, *id, *etat, *statut, *message;
    } clients[] = {
        {"CLURS1", "Martin Anne", "69001", "LYON", "4f1c2a9e-1b7d-4c55-9a0e-2d5b8e7f6a01", "OK",
         "APPAREILLAGE_VALIDE", "Compte activé le 05/01/2024 10:12:30"},
        {"CLURS2", "Bernard Paul", "69002", "LYON", "8a3e5b71-6c2f-4d19-b0a4-7e9c1d3f5b02", "KO",
         "PARTICULIER_BLOQUE", "Le compte du particulier est bloqué"},
        {"CLURS3", "L'Hôte Marie", "95290", "L'ISLE-ADAM", "c2d4e6f8-0a1b-4c3d-8e5f-6a7b8c9d0e03", "",
         "APPAREILLAGE_NF", "En attente de l'activation du compte par le particulier"},
        {"CLURS4", "Lalande Pierre", "38000", "GRENOBLE", nullptr, nullptr, nullptr, nullptr},
        {"CLURS5", "Roux Hélène", nullptr, nullptr, "e1f2a3b4-c5d6-4e7f-8a9b-0c1d2e3f4a05", "OK",
         "APPAREILLAGE_VALIDE", "Compte activé le 12/02/2024 16:40:05"},
    };
    const auto texte = [](const char* t) {
        return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t).replace(u'\'', QStringLiteral("''")))
                 : QStringLiteral("NULL");
    };
    for (const auto& c : clients) {
        SqlGalerie(
            QStringLiteral("UPDATE OR INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CIVILITE, ACTIF, "
                           "CLI_ADR_F, CLI_ADR_FACT) VALUES (%1, 'PP', %2, 2, 'T', 0, 0) MATCHING "
                           "(CLI_CODE)")
                .arg(texte(c.code), texte(c.nom)));
        if (c.cp)
            SqlGalerie(QStringLiteral("UPDATE OR INSERT INTO CLI_ADR (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) "
                                      "VALUES (%1, '4 rue Haute', %2, %3) MATCHING (CLI_CODE)")
                           .arg(texte(c.code), texte(c.cp), texte(c.ville)));
        if (c.id)
            SqlGalerie(
                QStringLiteral(
                    "UPDATE OR INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, CIVILITE, NOMNAISSANCE, "
                    "NOMUSAGE, PRENOMS, DATENAISSANCE, LIBPAYSNAISSANCE, LIBELLECOMMUNENAISSANCE, "
                    "TELEPHONEPORTABLE, ADRESSEMAIL, NUMEROVOIE, CODETYPEVOIE, LIBELLEVOIE, CODEPOSTAL, "
                    "LIBELLECOMMUNE, STATUT_DP, STATUT_CODE_DP, STATUT_MESSAGE_DP, DATE_DP) VALUES (%1, %2, "
                    "2, "
                    "%3, %3, 'Anne', '1958-04-12', 'FRANCE', 'LYON', '0612345678', 'anne.martin@exemple.fr', "
                    "'4', 'R', 'Haute', %4, %5, %6, %7, %8, %9) MATCHING (CLI_CODE)")
                    .arg(texte(c.code), texte(c.id), texte(c.nom), texte(c.cp ? c.cp : "69001"),
                         texte(c.ville ? c.ville : "LYON"), texte(c.etat), texte(c.statut), texte(c.message),
                         QString::fromLatin1(*c.etat == 'O' ? "'2024-01-05 10:12:30'" : "NULL")));
    }
}

} // namespace

BRV_GALERIE(TFrmAideClientSAP, [] {
    clientsUrssafGalerie();
    return std::make_unique<sap::TFrmAideClientSAP>();
});

BRV_GALERIE(TFrmAideClientSAPDDE, [] {
    clientsUrssafGalerie();
    return std::make_unique<sap::TFrmAideClientSAPDDE>();
});

BRV_GALERIE_PAGES(TFrmClientsAICI, "TabPage", [] {
    clientsUrssafGalerie();
    return std::make_unique<sap::TFrmClientsAICI>();
});

BRV_GALERIE(TFrmAttenteAICI, [] {
    auto w = std::make_unique<sap::TFrmAttenteAICI>();
    w->SetupProgress(300);
    w->StepProgress(38);
    w->Avancement(QStringLiteral("114"), QStringLiteral("300"));
    return w;
});
