// The companion's procedures on the server: the answers' numbers, the status labels, what the
// URSSAF answers write into the requests, the invoices and the clients, and the registered
// clients' contacts.
#include "ProcTestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

QString cpTexte(ProcDb& t, const QString& sql, const QVariantMap& p = {}) {
    return t.scalar(sql, p).toString();
}

int cpEntier(ProcDb& t, const QString& sql, const QVariantMap& p = {}) {
    return t.scalar(sql, p).toInt();
}

// One row of a payment request for an invoice of a client.
void cpDemande(ProcDb& t, int id, int ordre, const QString& cli, const QString& facture,
               const QString& identifiant = {}) {
    t.exec("INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, IDDEMANDEPAIEMENT, "
           "STATUTDEMANDE, MNTFACTURETTC) VALUES (:ID, :ORDRE, :CLI, :FACT, :IDDP, 1, 120)",
           {{"ID", id},
            {"ORDRE", ordre},
            {"CLI", cli},
            {"FACT", facture},
            {"IDDP", identifiant.isEmpty() ? QVariant() : QVariant(identifiant)}});
}

void cpFacture(ProcDb& t, const QString& num, const QString& valide, const QString& annulee = "F") {
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, CLI_CODE, DF_VALIDE, DF_ANNULEE, DF_MONTANT) "
           "VALUES (:NUM, 'FA', 1, 'C1', :VALIDE, :ANNULEE, 120)",
           {{"NUM", num}, {"VALIDE", valide}, {"ANNULEE", annulee}});
}

void cpClientSap(ProcDb& t, const QString& cli, const QString& identifiant, const QString& mail,
                 const QString& prenoms = "Anne", const QString& nom = "Martin") {
    t.exec("INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, ADRESSEMAIL, PRENOMS, NOMUSAGE, NOMNAISSANCE, "
           "CIVILITE, TELEPHONEPORTABLE) VALUES (:CLI, :ID, :MAIL, :PRENOMS, :NOM, :NOM, 2, '06 1234 5678')",
           {{"CLI", cli}, {"ID", identifiant}, {"MAIL", mail}, {"PRENOMS", prenoms}, {"NOM", nom}});
}

} // namespace

TEST(ProcCompagnon, TheAnswersNextNumbersAndTheStatusLabels) {
    ProcDb t;
    EXPECT_EQ(t.call("ID_SAP_INSCLI_RETOUR", {{"CLI_CODE", "C1"}}).value("ID").toInt(), 1);
    EXPECT_EQ(t.call("ID_SAP_DP_RETOUR", {{"CLI_CODE", "C1"}}).value("ID").toInt(), 1);
    t.exec("INSERT INTO SAP_INSCLI_RETOUR (CLI_CODE, ID, ORDER_ID) VALUES ('C1', 1, 1)");
    t.exec("INSERT INTO SAP_INSCLI_RETOUR (CLI_CODE, ID, ORDER_ID) VALUES ('C1', 2, 1)");
    t.exec("INSERT INTO SAP_DDE_PAIEMENT_RETOUR (ID, IDCLIENT) VALUES (7, 'C2')");
    // A client's registration answers are numbered per client; the requests' over the table.
    EXPECT_EQ(t.call("ID_SAP_INSCLI_RETOUR", {{"CLI_CODE", "C1"}}).value("ID").toInt(), 3);
    EXPECT_EQ(t.call("ID_SAP_INSCLI_RETOUR", {{"CLI_CODE", "C2"}}).value("ID").toInt(), 1);
    EXPECT_EQ(t.call("ID_SAP_DP_RETOUR", {{"CLI_CODE", "C1"}}).value("ID").toInt(), 8);

    const struct {
        int statut;
        const char* libelle;
    } libelles[] = {{1, "Création"},    {2, "Refusée à la transmission"},
                    {10, "Intégrée"},   {20, "En attente de validation"},
                    {70, "Payée"},      {112, "Annulée après recouvrement"},
                    {120, "Recouvrée"}, {999, ""}};
    for (const auto& c : libelles)
        EXPECT_EQ(t.call("SAP_RECH_LIB_STATUT_DP", {{"STATUT_DEMANDE", c.statut}}).value("LIBELLE_STATUT"),
                  QString::fromUtf8(c.libelle))
            << c.statut;
    EXPECT_EQ(cpEntier(t, "SELECT COUNT(*) FROM SAP_REF_STATUT_DDE_PAIEMENT"), 13);
    EXPECT_EQ(cpTexte(t, "SELECT SAP_AUTORISER_ACCES || SAP_CALCUL_AUTO || SAP_COMPTE_KO FROM SAP_PARAM"),
              "FFF");
}

TEST(ProcCompagnon, TheClientsIdentifierAndTheRequestSentForItsInvoice) {
    ProcDb t;
    cpClientSap(t, "C1", "", "anne@exemple.fr");
    t.call("MAJ_CLI_SAP_IDENTIFIANT",
           {{"CLI_CODE", "C1"}, {"ID_CLIENT_URSSAF", "a1b2c3d4-0000-1111-2222-333344445555"}});
    EXPECT_EQ(cpTexte(t, "SELECT ID_CLIENT_URSSAF FROM CLI_SAP WHERE CLI_CODE = 'C1'"),
              "a1b2c3d4-0000-1111-2222-333344445555");
    EXPECT_ANY_THROW(t.call("MAJ_CLI_SAP_IDENTIFIANT", {{"CLI_CODE", "C9"}, {"ID_CLIENT_URSSAF", "x"}}))
        << "a client without its registration row";

    // The same invoice number for another client's row is not touched; a label longer than its
    // column is cut; a status that is not a number keeps the row's.
    cpDemande(t, 1, 1, "C1", "FA0001");
    cpDemande(t, 2, 1, "C2", "FA0001");
    const QDateTime envoi(QDate(2024, 3, 5), QTime(10, 12, 30));
    t.call("MAJ_CLI_SAP_DEMANDE_PAIEMENT",
           {{"CLI_CODE", "C1"},
            {"ID_DP", "dp-4f6a-0001"},
            {"DF_NUM", "FA0001"},
            {"STATUT_DEMANDE", "10"},
            {"DATE_ENVOI_DP", envoi},
            {"LIB_STATUT_DEMANDE", "Intégrée par l'Urssaf le 5 mars, en attente"}});
    EXPECT_EQ(t.rows("SELECT IDDEMANDEPAIEMENT, STATUTDEMANDE, LIBSTATUTDEMANDE, CAST(DATE_ENVOI_DEMANDE AS "
                     "VARCHAR(24)) "
                     "FROM SAP_DDE_PAIEMENT ORDER BY ID"),
              (std::vector<std::vector<QVariant>>{
                  {"dp-4f6a-0001", 10, QString("Intégrée par l'Urssaf le 5 mar"), "2024-03-05 10:12:30.0000"},
                  {QVariant(), 1, QVariant(), QVariant()}}));
    t.call("MAJ_CLI_SAP_DEMANDE_PAIEMENT", {{"CLI_CODE", "C1"},
                                            {"ID_DP", "dp-4f6a-0001"},
                                            {"DF_NUM", "FA0001"},
                                            {"STATUT_DEMANDE", "ERR"},
                                            {"DATE_ENVOI_DP", envoi},
                                            {"LIB_STATUT_DEMANDE", "Refus"}});
    EXPECT_EQ(cpEntier(t, "SELECT STATUTDEMANDE FROM SAP_DDE_PAIEMENT WHERE ID = 1"), 10);
}

TEST(ProcCompagnon, AStatusOfURSSAFOnTheRequestsRow) {
    ProcDb t;
    cpDemande(t, 1, 1, "C1", "FA0001", "dp-1");
    cpDemande(t, 1, 2, "C1", "FA0002");
    const QString longue(300, QChar(u'é'));
    const QDateTime maj(QDate(2024, 4, 2), QTime(9, 0));
    t.call("SAP_MAJ_DDE_PAIEMENT", {{"IDDEMANDEPAIEMENT", "dp-autre"},
                                    {"STATUT", 40},
                                    {"LIBELLE_STATUT", "Refusée"},
                                    {"CODEREJET", "ERR_REFUS_PARTICULIER_DE_LA_DEMANDE_DE_PAIEMENT_X"},
                                    {"COMMENTAIREREJET", longue.left(255)},
                                    {"MNTVIREMENT", 0.0},
                                    {"DATEMISEAJOUR", maj},
                                    {"NUMFACTURETIERS", "FA0001"},
                                    {"IDCLIENT", "idc-1"},
                                    {"CODECLIENT", "C1"}});
    const auto r =
        t.rows("SELECT IDDEMANDEPAIEMENT, STATUTDEMANDE, CHAR_LENGTH(CODEREJET), "
               "CHAR_LENGTH(LIBELLEREJET), DATEVIREMENT, CAST(DATEMISEAJOUR AS VARCHAR(24)), IDCLIENT "
               "FROM SAP_DDE_PAIEMENT "
               "WHERE ORDER_ID = 1");
    // The identifier the row had stays; texts are cut to their columns; no transfer date given.
    EXPECT_EQ(r, (std::vector<std::vector<QVariant>>{
                     {"dp-1", 40, 30, 200, QVariant(), "2024-04-02 09:00:00.0000", "idc-1"}}));
    EXPECT_EQ(cpEntier(t, "SELECT STATUTDEMANDE FROM SAP_DDE_PAIEMENT WHERE ORDER_ID = 2"), 1);

    t.call("SAP_MAJ_DDE_PAIEMENT_ERREUR", {{"ID", 1}, {"ORDER_ID", 2}, {"IDDEMANDEPAIEMENT", ""}});
    EXPECT_EQ(
        cpTexte(t,
                "SELECT STATUTDEMANDE || ' ' || LIBSTATUTDEMANDE || ' ' || COALESCE(IDDEMANDEPAIEMENT, '-') "
                "FROM SAP_DDE_PAIEMENT WHERE ORDER_ID = 2"),
        "2 Refusée à la transmission -");
}

TEST(ProcCompagnon, TheRequestsInvoiceValidatedOnceAndTheTransferLookedFor) {
    ProcDb t;
    cpFacture(t, "FA0001", "F");
    cpFacture(t, "FA0002", "T");
    cpFacture(t, "FA0003", "F", "T");
    cpDemande(t, 1, 1, "C1", "FA0001", "dp-1");
    cpDemande(t, 1, 2, "C1", "FA0002", "dp-2");
    cpDemande(t, 1, 3, "C1", "FA0003", "dp-3");
    for (const char* id : {"dp-1", "dp-2", "dp-3", "dp-inconnue"})
        t.call("SAP_MAJ_FACTURE_VALIDATION", {{"IDDEMANDEPAIEMENT", id}});
    EXPECT_EQ(t.rows("SELECT DF_NUM, DF_VALIDE FROM FACTDEV ORDER BY DF_NUM"),
              (std::vector<std::vector<QVariant>>{{"FA0001", "T"}, {"FA0002", "T"}, {"FA0003", "F"}}));

    const QVariantMap avant = t.call("SAP_MAJ_FACTURE_PAYEE", {{"IDDEMANDEPAIEMENT", "dp-1"}});
    EXPECT_EQ(avant.value("DF_NUM").toString(), "FA0001");
    EXPECT_EQ(avant.value("DEJA_PAYEE").toString(), "F");
    EXPECT_EQ(cpEntier(t, "SELECT COUNT(*) FROM RECETTE"), 0) << "the procedure writes no receipt";
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, RC_REF, RC_MONTANT) "
           "VALUES (1, 1, 1, 'FA0001', 'dp-1', 120)");
    EXPECT_EQ(t.call("SAP_MAJ_FACTURE_PAYEE", {{"IDDEMANDEPAIEMENT", "dp-1"}}).value("DEJA_PAYEE").toString(),
              "T");
    const QVariantMap inconnue = t.call("SAP_MAJ_FACTURE_PAYEE", {{"IDDEMANDEPAIEMENT", "dp-x"}});
    EXPECT_TRUE(inconnue.value("DF_NUM").toString().isEmpty());
    EXPECT_EQ(inconnue.value("DEJA_PAYEE").toString(), "F");
}

TEST(ProcCompagnon, ARegisteredClientsMailBecomesOneContact) {
    ProcDb t;
    cpClientSap(t, "C1", "id-1", "anne@exemple.fr");
    cpClientSap(t, "C2", "", "paul@exemple.fr"); // not registered
    cpClientSap(t, "C3", "id-3", "  ");          // no mail
    cpClientSap(t, "C4", "id-4", "Lea@Exemple.fr", "Léa", "Durand");
    t.exec("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES ('C4', 'Accueil', "
           "'lea@exemple.fr')");
    cpClientSap(t, "C5", "id-5", "marc@exemple.fr", "Marc", "Petit");
    t.exec("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES ('C5', 'Marc Petit', "
           "'ancien@exemple.fr')");
    t.call("SAP_CONTACT_CLI");
    t.call("SAP_CONTACT_CLI");
    EXPECT_EQ(
        t.rows("SELECT CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL, CLI_PORT, CLI_CIVILITE FROM CONTACT_CLIENT "
               "ORDER BY CLI_CODE, CLI_INTERLOCUTEUR"),
        (std::vector<std::vector<QVariant>>{{"C1", "Anne Martin", "anne@exemple.fr", "0612345678", 2},
                                            {"C4", "Accueil", "lea@exemple.fr", QVariant(), QVariant()},
                                            {"C5", "Marc Petit", "ancien@exemple.fr", QVariant(), QVariant()},
                                            {"C5", "marc@exemple.fr", "marc@exemple.fr", "0612345678", 2}}));
}
