// The windows of the clients.
#include "clients/core/HistoriqueClient.h"
#include "clients/core/MClient.h"
#include "clients/core/MCodePostaux.h"
#include "clients/ui/FAjoutModCP.h"
#include "clients/ui/FAjoutModClient_2.h"
#include "clients/ui/FArticleClient.h"
#include "clients/ui/FChoixExport.h"
#include "clients/ui/FChoixSuiviNote.h"
#include "clients/ui/FClients.h"
#include "clients/ui/FCodePostaux.h"
#include "clients/ui/FHistoriqueClient.h"
#include "clients/ui/FInfosCli.h"
#include "clients/ui/FModCodeCli.h"
#include "clients/ui/FSAPSelCommuneNaiss.h"
#include "clients/ui/FSAPSelPaysNaiss.h"
#include "clients/ui/FSaisieContact.h"
#include "clients/ui/FSelHistoClient.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "common/ui/RadioGroup.h"
#include "gallery/Galerie.h"
#include "platform/data/DbValues.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/core/ComposantsModule.h"

#include <memory>

namespace {

// A client of the sample with a few documents of each kind, written once.
const char* const kClientHistorique[] = {
    "UPDATE OR INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, ACTIF) VALUES ('GALH001', 'ATELIER DU PORT', 'T') "
    "MATCHING (CLI_CODE)",
    "UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT) VALUES ('POT-GRES', 'Pot en grès émaillé') "
    "MATCHING (ART_CODE)",
    "UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, "
    "DF_ANNULEE, DF_TYPE_REMISE, DF_REF, ID_EXERCICE) VALUES ('DV-GAL-01', 'DV', 'GALH001', '2024-02-10', "
    "480, "
    "'F', 'F', 'F', 'A', 'Terrasse', 1) MATCHING (DF_NUM, DF_TYPE)",
    "UPDATE OR INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, TYPE_ART, ART_PU, "
    "ART_QTE, "
    "DF_TYPE_REMISE) VALUES ('DV-GAL-01', 'DV', 1, 1, 'POT-GRES', 'Biens', 240, 2, 'A') "
    "MATCHING (DF_NUM, DF_TYPE, DF_LIG)",
    "UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, "
    "DF_ANNULEE, DF_TYPE_REMISE, DF_REF, DF_DATE_REGLEE, ID_EXERCICE) VALUES ('FA-GAL-01', 'FA', 'GALH001', "
    "'2024-03-01', 1250.5, 'T', 'T', 'F', 'A', 'Cuisine', '2024-03-15', 1) MATCHING (DF_NUM, DF_TYPE)",
    "UPDATE OR INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, TYPE_ART, ART_PU, "
    "ART_QTE, "
    "DF_TYPE_REMISE) VALUES ('FA-GAL-01', 'FA', 1, 1, 'POT-GRES', 'Biens', 250.1, 5, 'A') "
    "MATCHING (DF_NUM, DF_TYPE, DF_LIG)",
    "UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, "
    "DF_ANNULEE, DF_TYPE_REMISE, DF_REF, ID_EXERCICE) VALUES ('FA-GAL-02', 'FA', 'GALH001', '2024-04-02', "
    "860, "
    "'T', 'F', 'F', 'A', 'Salle de bains', 1) MATCHING (DF_NUM, DF_TYPE)",
    "UPDATE OR INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, TYPE_ART, ART_PU, "
    "ART_QTE, "
    "DF_TYPE_REMISE) VALUES ('FA-GAL-02', 'FA', 1, 1, 'POT-GRES', 'Biens', 215, 4, 'A') "
    "MATCHING (DF_NUM, DF_TYPE, DF_LIG)",
    "UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_MONTANT, DF_VALIDE, DF_REGLEE, "
    "DF_ANNULEE, DF_TYPE_REMISE, ID_EXERCICE) VALUES ('AV-GAL-01', 'AV', 'GALH001', '2024-04-10', 120, 'T', "
    "'F', "
    "'F', 'A', 1) MATCHING (DF_NUM, DF_TYPE)",
    "UPDATE OR INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, TYPE_ART, ART_PU, "
    "ART_QTE, "
    "DF_TYPE_REMISE) VALUES ('AV-GAL-01', 'AV', 1, 1, 'POT-GRES', 'Biens', 120, 1, 'A') "
    "MATCHING (DF_NUM, DF_TYPE, DF_LIG)",
    "UPDATE OR INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_DATE_ACT, DF_MONTANT, DF_VALIDE, "
    "DF_REGLEE, "
    "DF_ANNULEE, ID_EXERCICE) VALUES ('AC-GAL-01', 'GALH001', 'FA-GAL-02', '2024-03-20', 300, 'T', 'T', 'F', "
    "1) "
    "MATCHING (DF_NUM)",
    "UPDATE OR INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
    "RC_TYP_REC, "
    "RC_CLI_CODE) VALUES ("
    "(SELECT FIRST 1 ID FROM EXERCICES WHERE DT_DEB_EX <= '2024-06-30' AND DT_FIN_EX >= '2024-06-30'), "
    "990001, 1, '2024-03-15', 1250.5, 'FA-GAL-01', 'FA', 'RECETTE', 'GALH001') "
    "MATCHING (ID_EXERCICE, ID, ORDER_ID)",
    "UPDATE OR INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
    "RC_TYP_REC, "
    "RC_CLI_CODE) VALUES ("
    "(SELECT FIRST 1 ID FROM EXERCICES WHERE DT_DEB_EX <= '2024-06-30' AND DT_FIN_EX >= '2024-06-30'), "
    "990002, 1, '2024-03-21', 300, 'AC-GAL-01', 'AC', 'RECETTE', 'GALH001') "
    "MATCHING (ID_EXERCICE, ID, ORDER_ID)",
};

std::unique_ptr<THistoriqueClient> historiqueGalerie() {
    for (const char* sql : kClientHistorique) {
        std::unique_ptr<TSQuery> q(CreerRequete(nullptr, "QrGalerie", QString::fromUtf8(sql)));
        q->ExecSQL();
    }
    return std::make_unique<THistoriqueClient>();
}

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

BRV_GALERIE(TFrmSelHistoClient, [] { return std::make_unique<TFrmSelHistoClient>(); });
BRV_GALERIE(TFrmHistoriqueClient, [] {
    auto donnees = historiqueGalerie();
    const QDateTime debut = WallClock(QDate(2024, 1, 1));
    const QDateTime fin = WallClock(QDate(2024, 12, 31));
    const double solde = donnees->HistoriqueClient(QStringLiteral("GALH001"), debut, fin, false).value_or(0);
    auto frm = std::make_unique<TFrmHistoriqueClient>(nullptr, QStringLiteral("GALH001"),
                                                      QStringLiteral("ATELIER DU PORT"), debut, fin, false,
                                                      solde, *donnees);
    donnees.release()->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmArticleClient, [] {
    auto donnees = historiqueGalerie();
    donnees->ChargerArticlesClient(QStringLiteral("GALH001"));
    auto frm = std::make_unique<TFrmArticleClient>(*donnees);
    donnees.release()->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmClients, [] {
    gcClientsListe();
    auto w = std::make_unique<TFrmClients>();
    w->RgStatut->SetItemIndex(0);
    return w;
});
BRV_GALERIE(TFrmChoixExport, [] { return std::make_unique<TFrmChoixExport>(); });
BRV_GALERIE(TFrmChoixSuiviNote, [] { return std::make_unique<TFrmChoixSuiviNote>(); });
BRV_GALERIE(TFrmModCodeCli, [] {
    auto* md = new TMdClient;
    auto frm = std::make_unique<TFrmModCodeCli>(*md, QStringLiteral("C0002"), 7);
    md->setParent(frm.get());
    return frm;
});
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
    md->FiltreClients(TousLesClients());
    md->TblClient->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("C0001"));
    auto w = std::make_unique<TFrmInfosCli>(md);
    md->setParent(w.get());
    return w;
});
BRV_GALERIE(TFrmSAPSelPaysNaiss, [] { return std::make_unique<TFrmSAPSelPaysNaiss>(); });
BRV_GALERIE(TFrmSAPSelCommuneNaiss, [] { return std::make_unique<TFrmSAPSelCommuneNaiss>(); });
BRV_GALERIE(TFrmCodePostaux, [] { return std::make_unique<TFrmCodePostaux>(); });
// A delivered pair as "Modifier" shows it.
BRV_GALERIE(TFrmAjoutModCP, [] {
    auto* md = new TMdCodePostaux;
    md->Filtrer({QStringLiteral("C.CODE_POSTAL = '42000'")});
    md->TblCodePostaux->Edit();
    auto frm = std::make_unique<TFrmAjoutModCP>(md);
    md->setParent(frm.get());
    return frm;
});
// The shared frames of the reference lists and their editors, as the postal codes configure them
// (units, families, sub-families and eco-participation are the same frames with their own grids
// and boxes).
BRV_GALERIE(TFrmListeReference, [] { return std::unique_ptr<QWidget>(std::make_unique<TFrmCodePostaux>()); });
BRV_GALERIE(TFrmSaisieReference, [] {
    auto* md = new TMdCodePostaux;
    md->Filtrer({QStringLiteral("C.CODE_POSTAL = '42000'")});
    md->TblCodePostaux->Edit();
    auto frm = std::make_unique<TFrmAjoutModCP>(md);
    md->setParent(frm.get());
    return std::unique_ptr<QWidget>(std::move(frm));
});
// The card of a sample client as "Modifier" shows it, with its head office, phones and a contact.
BRV_GALERIE_PAGES(TFrmAjoutModClient_2, "PcPages", [] {
    TSQuery* q = CreerRequete(nullptr, "QrGalerie", QString());
    const std::unique_ptr<TSQuery> garde(q);
    for (const char* sql :
         {"UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_PAYS, "
          "ADR_INCONNUE, "
          "ADR_FORCEE) VALUES ('C0003', '12 rue des Lilas', '13001', 'MARSEILLE', 'France', 'F', 'F')",
          "UPDATE CLIENT SET CIVILITE = 2, SIRET = '73282932000074', CLI_ANNEE_CREATION = 2021 WHERE "
          "CLI_CODE = "
          "'C0003'",
          "UPDATE OR INSERT INTO CLI_TEL (CLI_CODE, CLI_PREF_TEL, CLI_TEL_FIXE, CLI_PREF_PORT, CLI_PORT) "
          "VALUES "
          "('C0003', '+33', '491234567', '+33', '612345678')",
          "UPDATE OR INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_FONCTION, CLI_MAIL, "
          "CLI_CIVILITE, "
          "ENVOI_FACT) VALUES ('C0003', 'MARTIN Sophie', 'Gérante', 'sophie.martin@exemple.fr', 1, 'T')"}) {
        q->SetSQL(QString::fromUtf8(sql));
        q->ExecSQL();
    }
    auto* md = new TMdClient;
    md->FiltreClients(TousLesClients());
    md->TblClient->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("C0003"));
    md->TblClient->Edit();
    auto frm = std::make_unique<TFrmAjoutModClient_2>(*md);
    md->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmSaisieContact, [] {
    auto* md = new TMdClient;
    md->FiltreClients(TousLesClients());
    md->TblClient->Locate(QStringLiteral("CLI_CODE"), QStringLiteral("C0003"));
    md->OuvrirSatellites();
    md->TblContactCli->Edit();
    auto frm = std::make_unique<TFrmSaisieContact>(*md);
    md->setParent(frm.get());
    return frm;
});
