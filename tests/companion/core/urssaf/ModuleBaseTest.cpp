// The web client's rows in a real database: a client's account state, its unsubscription, the
// client of an URSSAF identifier and the sending mark of a payment request.
#include "companion/core/urssaf/MClientAICI.h"
#include "companion/core/urssaf/ModuleUrssafBase.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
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

// --- the registered clients' list

namespace {

struct ListeAICI : BaseUrssaf {
    TMdClientAICI md;

    void SetUp() override {
        BaseUrssaf::SetUp();
        Client("C000001", "Dupont Marie", "OK", "APPAREILLAGE_VALIDE");
        Client("C000002", "L'Hôtel des Bains", "KO", "PARTICULIER_BLOQUE");
        Client("C000003", "Jamais inscrit", "", "");
        Inscrit("C000004", "ID-4", nullptr);
        Client("C000004", "Martin 100%", "", "CODE_INCONNU");
    }

    static void Client(const char* code, const char* nom, const char* etat, const char* codeEtat) {
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, CLI_ADR_F, CLI_ADR_FACT, ACTIF) "
                    "VALUES (:C, 'PP', :R, 0, 0, 'T')",
                    {{"C", QString::fromLatin1(code)}, {"R", QString::fromUtf8(nom)}});
        ExecuterSql("INSERT INTO CLI_ADR (CLI_CODE, CLI_CP, CLI_VILLE) VALUES (:C, '44000', 'NANTES')",
                    {{"C", QString::fromLatin1(code)}});
        ExecuterSql("UPDATE CLI_SAP SET STATUT_DP = :E, STATUT_CODE_DP = :K WHERE CLI_CODE = :C",
                    {{"C", QString::fromLatin1(code)},
                     {"E", QString::fromLatin1(etat)},
                     {"K", QString::fromLatin1(codeEtat)}});
    }

    // Each row as code, COMPTE and CODE_STATUT.
    QStringList Lignes() {
        QStringList l;
        for (md.QrClient->First(); !md.QrClient->Eof(); md.QrClient->Next())
            l << TexteChamp(*md.QrClient, "CLI_CODE") + ' ' + TexteChamp(*md.QrClient, "COMPTE") + ' ' +
                     TexteChamp(*md.QrClient, "CODE_STATUT");
        return l;
    }
};

} // namespace

TEST(LibelleEtatCompte, TheFiveCodesAndNoOther) {
    EXPECT_EQ(LibelleEtatCompte("APPAREILLAGE_VALIDE"), "1- Compte activé");
    EXPECT_EQ(LibelleEtatCompte("APPAREILLAGE_EC"), "2- En cours de traitement Urssaf");
    EXPECT_EQ(LibelleEtatCompte("APPAREILLAGE_NF"), "3- En attente activation par le particulier");
    EXPECT_EQ(LibelleEtatCompte("PARTICULIER_BLOQUE"), "4 - Compte bloqué");
    EXPECT_EQ(LibelleEtatCompte("PARTICULIER_INCONNU"), "5- Particulier Inconnu");
    EXPECT_EQ(LibelleEtatCompte("AUTRE"), "");
    EXPECT_EQ(LibelleEtatCompte(""), "");
}

TEST_F(ListeAICI, OnlyTheRegisteredClientsWithTheirReadableState) {
    md.Recherche("", "", TMdClientAICI::ClauseTri("CLI_CODE", false));
    EXPECT_EQ(Lignes(),
              (QStringList{"C000001 T 1- Compte activé", "C000002 F 4 - Compte bloqué", "C000004 F "}));
    EXPECT_EQ(md.CodesListe(), (QStringList{"C000001", "C000002", "C000004"}));
    md.LireCliSAP("C000002");
    EXPECT_EQ(TexteChamp(*md.QrCliSAP, "ID_CLIENT_URSSAF"), "ID-2");
}

TEST_F(ListeAICI, SearchesMatchTheTypedTextLiterally) {
    const QString ordre = TMdClientAICI::ClauseTri("CLI_CODE", false);
    const struct {
        const char *code, *nom;
        QStringList codes;
    } cas[] = {
        {"c00000", "", {"C000001", "C000002", "C000004"}},
        {"", "l'h", {"C000002"}},
        {"", "L'%", {}},
        {"", "0%", {"C000004"}},
        {"", "_", {}},
        {"2", "bains", {"C000002"}},
        {"  ", "  ", {"C000001", "C000002", "C000004"}},
    };
    for (const auto& c : cas) {
        md.Recherche(QString::fromUtf8(c.code), QString::fromUtf8(c.nom), ordre);
        EXPECT_EQ(md.CodesListe(), c.codes) << c.code << "|" << c.nom;
    }
}

TEST_F(ListeAICI, TheShownStateSortsByTheStoredCode) {
    md.Recherche("", "", TMdClientAICI::ClauseTri("CODE_STATUT", true));
    EXPECT_EQ(md.CodesListe(), (QStringList{"C000002", "C000004", "C000001"}));
    md.Recherche("", "", TMdClientAICI::ClauseTri("COMPTE", false));
    EXPECT_EQ(md.CodesListe().first(), "C000004"); // the empty state first
    // A field the list does not know never reaches the statement.
    EXPECT_EQ(TMdClientAICI::ClauseTri("CLI_CODE; DROP TABLE CLIENT", true), " Order By C.CLI_CODE DESC");
}
