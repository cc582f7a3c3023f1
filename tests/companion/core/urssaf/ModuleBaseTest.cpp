// The web client's rows in a real database: a client's account state, its unsubscription, the
// client of an URSSAF identifier and the sending mark of a payment request.
#include "companion/core/urssaf/ModuleUrssafBase.h"

#include "common/core/MBaseFactDev.h"
#include "platform/os/SecretStore.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

struct BaseUrssaf : ::testing::Test {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    TModuleUrssafBase md;

    void SetUp() override {
        Inscrit("C000001", "ID-1", "2024-01-10 09:30:00");
        Inscrit("C000002", "ID-2", "2024-02-01 00:00:00");
        // Never registered: its identifier is empty, as the older editions leave it.
        Inscrit("C000003", "", nullptr);
    }

    static void Inscrit(const char* code, const char* id, const char* activation) {
        ExecuterSql("INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, PRENOMS, NOMUSAGE, STATUT_DP, "
                    "STATUT_CODE_DP, STATUT_MESSAGE_DP, DATE_DP) VALUES (:C, :I, 'Marie', 'DUPONT', 'OK', "
                    "'', 'Compte activé', :D)",
                    {{"C", QString::fromLatin1(code)},
                     {"I", QString::fromLatin1(id)},
                     {"D", activation ? QVariant(QString::fromLatin1(activation)) : QVariant()}});
    }

    static QString Etat(const char* code) {
        return ValeurSql(
                   "SELECT COALESCE(ID_CLIENT_URSSAF, '<null>') || '|' || COALESCE(STATUT_DP, '') || '|' || "
                   "COALESCE(STATUT_CODE_DP, '') || '|' || COALESCE(STATUT_MESSAGE_DP, '') || '|' || "
                   "COALESCE(CAST(DATE_DP AS VARCHAR(24)), '<null>') FROM CLI_SAP WHERE CLI_CODE = :C",
                   {{"C", QString::fromLatin1(code)}})
            .toString();
    }
};

} // namespace

TEST_F(BaseUrssaf, TheAccountStateGoesOnTheClientOfTheIdentifierOnly) {
    const QDateTime activation(QDate(2024, 3, 4), QTime(8, 15, 0), Qt::UTC);
    md.MajStatutClient("ID-1", "OK", "", "Compte activé", activation);
    EXPECT_EQ(Etat("C000001"), "ID-1|OK||Compte activé|2024-03-04 08:15:00.0000");
    // Still activated, no moment in the answer: the one stored stays.
    md.MajStatutClient("ID-1", "OK", "", "Compte activé", std::nullopt);
    EXPECT_EQ(Etat("C000001"), "ID-1|OK||Compte activé|2024-03-04 08:15:00.0000");
    // Not activated: no moment.
    md.MajStatutClient("ID-2", "KO", "EN_ATTENTE", "En attente de validation", std::nullopt);
    EXPECT_EQ(Etat("C000002"), "ID-2|KO|EN_ATTENTE|En attente de validation|<null>");
    // An empty identifier names no client, not the clients never registered.
    md.MajStatutClient("", "KO", "X", "Y", std::nullopt);
    md.MajStatutClient("  ", "KO", "X", "Y", std::nullopt);
    EXPECT_EQ(Etat("C000003"), "|OK||Compte activé|<null>");
    // A message longer than its column is cut, not refused.
    md.MajStatutClient("ID-2", "KO", "CODE_TROP_LONG_POUR_LA_COLONNE", QString(300, QLatin1Char('m')),
                       std::nullopt);
    EXPECT_EQ(ValeurSql("SELECT CHAR_LENGTH(STATUT_MESSAGE_DP) || ' ' || STATUT_CODE_DP FROM CLI_SAP "
                        "WHERE CLI_CODE = 'C000002'")
                  .toString(),
              "230 CODE_TROP_LONG_POUR_");
}

TEST_F(BaseUrssaf, AnUnsubscribedClientKeepsItsRecordAndLosesItsIdentifier) {
    md.DesinscrireClient("C000001");
    EXPECT_EQ(Etat("C000001"), "|KO|PARTICULIER_INCONNU|Désinscrit du service de l'avance immédiate|<null>");
    EXPECT_FALSE(md.ClientParIdentifiant("ID-1").has_value());
    EXPECT_EQ(Etat("C000002"), "ID-2|OK||Compte activé|2024-02-01 00:00:00.0000");
}

TEST_F(BaseUrssaf, TheClientAndActivationOfAnIdentifier) {
    const auto c = md.ClientParIdentifiant("ID-2");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->cliCode, "C000002");
    EXPECT_EQ(c->prenoms, "Marie");
    EXPECT_EQ(c->nomUsage, "DUPONT");
    EXPECT_FALSE(md.ClientParIdentifiant("").has_value());
    EXPECT_FALSE(md.ClientParIdentifiant("ID-INCONNU").has_value());
    EXPECT_EQ(md.RechercherDateActivationCompteClient("ID-1"), "10/01/2024 09:30:00");
    EXPECT_EQ(md.RechercherDateActivationCompteClient("ID-2"), "01/02/2024");
    EXPECT_EQ(md.RechercherDateActivationCompteClient(""), "");
    EXPECT_EQ(md.RechercherDateActivationCompteClient("ID-INCONNU"), "");
}

TEST_F(BaseUrssaf, TheSendingMarkIsSetOnUnsentInvoicesAndClearedOnlyWhileUnconfirmed) {
    for (int ordre : {1, 2, 3})
        ExecuterSql(
            "INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, IDDEMANDEPAIEMENT, "
            "STATUTDEMANDE, LIBSTATUTDEMANDE) VALUES (5, :O, 'C000001', :N, :I, :S, :L)",
            {{"O", ordre},
             {"N", QStringLiteral("FA-%1").arg(ordre)},
             {"I", ordre == 2 ? QVariant(QStringLiteral("DP-2")) : QVariant()},
             {"S", ordre == 2 ? 10 : 0},
             {"L", ordre == 2 ? QStringLiteral("Intégrée") : QString()}});
    const QDateTime moment(QDate(2024, 3, 4), QTime(10, 0, 0), Qt::UTC);
    md.MarquerEnvoi(5, {1, 2, 3}, moment);
    const auto ligne = [](int ordre) {
        return ValeurSql("SELECT COALESCE(CAST(DATE_ENVOI_DEMANDE AS VARCHAR(24)), '<null>') || '|' || "
                         "STATUTDEMANDE || '|' || COALESCE(LIBSTATUTDEMANDE, '') FROM SAP_DDE_PAIEMENT "
                         "WHERE ID = 5 AND ORDER_ID = :O",
                         {{"O", ordre}})
            .toString();
    };
    EXPECT_EQ(ligne(1), "2024-03-04 10:00:00.0000|1|Création");
    EXPECT_EQ(ligne(2), "<null>|10|Intégrée");
    // The third got its answer meanwhile: its mark is no longer the sending's.
    ExecuterSql(
        "UPDATE SAP_DDE_PAIEMENT SET IDDEMANDEPAIEMENT = 'DP-3', STATUTDEMANDE = 10 WHERE ORDER_ID = 3");
    md.AnnulerMarque(5, {1, 2, 3});
    EXPECT_EQ(ligne(1), "<null>|1|Création");
    EXPECT_EQ(ligne(3), "2024-03-04 10:00:00.0000|10|Création");
}

TEST_F(BaseUrssaf, TheCredentialsAreReadAsStored) {
    EXPECT_TRUE(md.IdentifiantsServPers().clientId.isEmpty());
    const QString scelle = SecretStore::seal(QStringLiteral("s3cret"));
    ExecuterSql("INSERT INTO SERV_PERS (ID, CLIENT_ID, CLIENT_SECRET) VALUES (1, 'client-1', :S)",
                {{"S", scelle}});
    const IdentifiantsApi i = md.IdentifiantsServPers();
    EXPECT_EQ(i.clientId, "client-1");
    EXPECT_EQ(i.secretScelle, scelle);
}
