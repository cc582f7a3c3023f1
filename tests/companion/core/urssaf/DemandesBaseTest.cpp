// The web client on the real database and the test peer: a sending whose process is killed right
// after its request left is looked for, never posted twice; a paid status read twice records one
// receipt; an answer's long texts are stored whole in its history.
#include "companion/core/urssaf/ModuleUrssafBase.h"
#include "companion/core/urssaf/UClasses.h"

#include "personalservices/ServicesPersonneFixture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/os/SecretStore.h"
#include "support/ProcessusAide.h"
#include "support/net/PairUrssaf.h"

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <cstdio>

namespace {

using Point = PairUrssaf::Point;

const QString kIdClientBase = QStringLiteral("ID-CL001");
const QString kFactureBase = QStringLiteral("FA-2024-0008");

// The client CL001 activated at the URSSAF on 5 January 2024, the invoice FA-2024-0008 of 250 €
// (ten hours at 25 €) in the payment request 3, not sent yet, in the open year 2024 with a bank.
struct DemandesBase : ServicesPersonne {
    PairUrssaf pair;
    TModuleUrssafBase md;
    std::unique_ptr<TClientUrssaf> client;

    DemandesBase() {
        ExecuterSql(
            "UPDATE OR INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
            "(1, '2024-01-01', '2024-12-31', 'F', 'T') MATCHING (ID)");
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, RBA_DEFAUT, SOLDE_INITIAL, ADR_FORCEE) VALUES "
                    "('Banque', 'Compte courant', 'T', 0, 'F')");
        pair.Installer(2);
        ExecuterSql("UPDATE OR INSERT INTO SERV_PERS (ID, CLIENT_ID, CLIENT_SECRET) VALUES (1, :I, :S) "
                    "MATCHING (ID)",
                    {{"I", PairUrssaf::kClientId}, {"S", SecretStore::seal(PairUrssaf::kSecret)}});
        ExecuterSql("INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, PRENOMS, NOMUSAGE, STATUT_DP, "
                    "STATUT_CODE_DP, DATE_DP) VALUES ('CL001', :I, 'Anne', 'Dupont', 'OK', "
                    "'APPAREILLAGE_VALIDE', '2024-01-05 10:12:30')",
                    {{"I", kIdClientBase}});
        pair.AjouterClient(kIdClientBase, QStringLiteral("OK"), QStringLiteral("APPAREILLAGE_VALIDE"),
                           QStringLiteral("Compte activé le 05/01/2024 10:12:30"));
        facture(kFactureBase, {.date = QDate(2024, 3, 1), .montant = 250});
        ligne(kFactureBase, 1, {.qte = 10, .pu = 25});
        ExecuterSql("INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, IDTIERSFACTURATION, IDCLIENT, CLI_CODE, "
                    "DATENAISSANCECLIENT, NUMFACTURECLIENT, DATEFACTURE, DATEDEBUTEMPLOI, DATEFINEMPLOI, "
                    "MNTACOMPTE, MNTFACTURETTC, MNTFACTUREHT, STATUTDEMANDE, LIBSTATUTDEMANDE) VALUES (3, 1, "
                    "'Brevalis', :I, 'CL001', '1958-04-12', :N, '2024-03-01', '2024-03-01', '2024-03-01', 0, "
                    "250, 250, 1, 'Création')",
                    {{"I", kIdClientBase}, {"N", kFactureBase}});
        ExecuterSql(
            "INSERT INTO SAP_DDE_PAIEMENT_DETAIL_2 (ID, ORDER_ID, ORDER_ID_DETAIL, CODE_ACTIVITE, "
            "CODE_NATURE, QUANTITE, UNITE, MNTUNITAIRETTC, MNTPRESTATIONTTC, MNTPRESTATIONHT, "
            "MNTPRESTATIONTVA, COMPLEMENT1, COMPLEMENT2) VALUES (3, 1, 1, '10', '120', 10, 'HEURE', 25, "
            "250, 250, 0, '', 'SAP123456789')");
        client = std::make_unique<TClientUrssaf>(md);
        MessageSeam::clear();
    }

    std::unique_ptr<JetonOperation> jeton() {
        auto j = client->JetonUrssaf();
        EXPECT_TRUE(j.erreur.isEmpty()) << j.erreur.toStdString();
        return std::move(j.jeton);
    }
    static QString ligneDemande() {
        return ValeurSql(
                   "SELECT COALESCE(IDDEMANDEPAIEMENT, '') || '|' || STATUTDEMANDE || '|' || "
                   "IIF(DATE_ENVOI_DEMANDE IS NULL, 'jamais', 'envoyée') FROM SAP_DDE_PAIEMENT WHERE ID = 3")
            .toString();
    }
};

} // namespace

// Run alone in a child process, on the parent's database and peer (the inherited work folder and
// settings): it sends request 3 and waits for an answer that never comes, until it is killed.
TEST(DemandesBaseAide, DISABLED_EnvoieSansReponse) {
    ScopedContext contexte;
    MessageSeam::install();
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    TModuleUrssafBase md;
    TClientUrssaf client(md);
    auto j = client.JetonUrssaf();
    ASSERT_TRUE(j.jeton) << j.erreur.toStdString();
    std::printf("envoi\n");
    std::fflush(stdout);
    try {
        client.EnvoiDdePaiement(*j.jeton, kIdClientBase, QDate(1958, 4, 12), 3);
    } catch (const EAbort&) {
    }
    std::printf("fin\n");
    std::fflush(stdout);
}

// The sending's process killed right after its request reached the URSSAF: the row stays marked as
// sent without confirmation, and the next sending looks it up by its invoice number, finds it and
// stores its identifier, with no second POST.
TEST(DemandesBase, ASendingKilledAfterItsPostIsLookedForNotPostedAgain) {
    DemandesBase b;
    b.pair.Installer(60);
    // the URSSAF takes the request and its answer never comes
    b.pair.Programmer(Point::Paiement, PairUrssaf::Bloquer(true));
    {
        ProcessusAide enfant(QStringLiteral("DemandesBaseAide.DISABLED_EnvoieSansReponse"));
        ASSERT_TRUE(enfant.attendre("envoi")) << enfant.erreurs().toStdString();
        QElapsedTimer t;
        t.start();
        while (b.pair.PostsFacture(kFactureBase) == 0 && t.elapsed() < 30000)
            QThread::msleep(20);
        ASSERT_EQ(b.pair.PostsFacture(kFactureBase), 1);
        enfant.signaler(SIGKILL);
        ASSERT_TRUE(enfant.fin(10000));
        EXPECT_FALSE(enfant.normale());
    }
    // (the first read after the kill waits for the engine to let go of the dead process's locks)
    EXPECT_EQ(DemandesBase::ligneDemande(), "|1|envoyée");
    b.pair.Installer(2);
    auto jeton = b.jeton();
    b.client->EnvoiDdePaiement(*jeton, kIdClientBase, QDate(1958, 4, 12), 3);
    EXPECT_EQ(b.pair.Appels(Point::Recherche), 1);
    EXPECT_EQ(b.pair.PostsFacture(kFactureBase), 1);
    const auto tenue = b.pair.DemandeDeFacture(kFactureBase);
    ASSERT_TRUE(tenue.has_value());
    EXPECT_EQ(DemandesBase::ligneDemande(), tenue->idDemandePaiement + "|10|envoyée");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join('|').toStdString();
}

// A request paid (status 70) read at two searches, the automatic calculation on: one receipt of
// the transfer on its invoice, which is paid.
TEST(DemandesBase, APaidStatusReadTwiceRecordsOneReceipt) {
    DemandesBase b;
    ExecuterSql("UPDATE SAP_PARAM SET SAP_CALCUL_AUTO = 'T'");
    ExecuterSql("UPDATE SAP_DDE_PAIEMENT SET IDDEMANDEPAIEMENT = 'dp-8', STATUTDEMANDE = 10, "
                "DATE_ENVOI_DEMANDE = '2024-03-02 09:00:00'");
    PairUrssaf::Demande d;
    d.idDemandePaiement = QStringLiteral("dp-8");
    d.idClient = kIdClientBase;
    d.numFactureTiers = kFactureBase;
    d.dateDebutEmploi = QDate(2024, 3, 1);
    d.statut = QStringLiteral("70");
    d.libelle = QStringLiteral("Payée");
    d.mntVirement = 250;
    d.dateVirement = QStringLiteral("2024-03-12T00:00:00Z");
    b.pair.AjouterDemande(d);
    auto jeton = b.jeton();
    for (int fois = 0; fois < 2; ++fois) {
        TClientDataSet cds;
        CreerListeIdDP(cds);
        cds.Append();
        cds.FieldByName(QStringLiteral("ID")).SetAsString(QStringLiteral("dp-8"));
        cds.FieldByName(QStringLiteral("TRAITE")).SetAsString(QStringLiteral("F"));
        cds.Post();
        b.client->ObtenirDdePaiement(*jeton, QDate(2024, 3, 1), QDate(2024, 3, 31), false, cds);
    }
    EXPECT_EQ(b.pair.Appels(Point::Recherche), 2);
    EXPECT_EQ(
        ValeurSql(
            "SELECT COUNT(*) || '|' || CAST(SUM(RC_MONTANT) AS NUMERIC(9, 2)) FROM RECETTE WHERE DF_NUM = :N",
            {{"N", kFactureBase}})
            .toString(),
        "1|250.00");
    EXPECT_EQ(ValeurSql("SELECT DF_REGLEE FROM FACTDEV WHERE DF_NUM = :N", {{"N", kFactureBase}}).toString(),
              "T");
    EXPECT_EQ(ValeurSql("SELECT STATUTDEMANDE || '|' || CAST(MNTVIREMENT AS NUMERIC(9, 2)) || '|' || "
                        "CAST(DATEVIREMENT AS DATE) FROM "
                        "SAP_DDE_PAIEMENT WHERE ID = 3")
                  .toString(),
              "70|250.00|2024-03-12");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join('|').toStdString();
}

// A refusal whose message and description are as long as the history shows them is stored whole,
// with its quotes, and the invoice may be sent again.
TEST(DemandesBase, ARefusalsLongTextsAreStoredWhole) {
    DemandesBase b;
    const std::string message(146, 'm'), description(246, 'd');
    PairUrssaf::Reponse r;
    r.corps = QByteArray::fromStdString(
        R"([{"numFactureTiers":"FA-2024-0008","statut":"ERR_CMPT_BLOQUE","errors":[{"code":"ERR_CMPT_BLOQUE",)"
        R"("message":")" +
        message + R"(","description":")" + description + R"("}]}])");
    b.pair.Programmer(Point::Paiement, r);
    MessageSeam::queueAnswer(false);
    auto jeton = b.jeton();
    b.client->EnvoiDdePaiement(*jeton, kIdClientBase, QDate(1958, 4, 12), 3);
    EXPECT_EQ(ValeurSql("SELECT STATUT || '|' || ERRCODE || '|' || CHAR_LENGTH(ERRMESSAGE) || '|' || "
                        "CHAR_LENGTH(ERRDESCRIPTION) FROM SAP_DDE_PAIEMENT_RETOUR WHERE NUMFACTURETIERS = :N",
                        {{"N", kFactureBase}})
                  .toString(),
              "2|\"ERR_CMPT_BLOQUE\"|148|248");
    EXPECT_EQ(DemandesBase::ligneDemande(), "|2|envoyée");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Le service API Urssaf indique des erreurs, voulez-vous les visualiser"});
}

// An answer that accepts one invoice and refuses the other stores a history row for each, one
// after the other, and both invoices' states.
TEST(DemandesBase, AnAnswerOfTwoInvoicesStoresTwoHistoryRows) {
    DemandesBase b;
    ServicesPersonne::facture(QStringLiteral("FA-2024-0009"), {.date = QDate(2024, 3, 1), .montant = 50});
    ExecuterSql(
        "INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, IDTIERSFACTURATION, IDCLIENT, CLI_CODE, "
        "DATENAISSANCECLIENT, NUMFACTURECLIENT, DATEFACTURE, DATEDEBUTEMPLOI, DATEFINEMPLOI, MNTACOMPTE, "
        "MNTFACTURETTC, MNTFACTUREHT, STATUTDEMANDE, LIBSTATUTDEMANDE) VALUES (3, 2, 'Brevalis', :I, "
        "'CL001', '1958-04-12', 'FA-2024-0009', '2024-03-01', '2024-02-28', '2024-03-01', 0, 50, 50, 1, "
        "'Création')",
        {{"I", kIdClientBase}});
    ExecuterSql(
        "INSERT INTO SAP_DDE_PAIEMENT_DETAIL_2 (ID, ORDER_ID, ORDER_ID_DETAIL, CODE_ACTIVITE, CODE_NATURE, "
        "QUANTITE, UNITE, MNTUNITAIRETTC, MNTPRESTATIONTTC, MNTPRESTATIONHT, MNTPRESTATIONTVA) VALUES (3, 2, "
        "1, '10', '120', 2, 'HEURE', 25, 50, 50, 0)");
    MessageSeam::queueAnswer(false);
    auto jeton = b.jeton();
    b.client->EnvoiDdePaiement(*jeton, kIdClientBase, QDate(1958, 4, 12), 3);
    EXPECT_EQ(
        ValeurSql("SELECT LIST(NUMFACTURETIERS || ':' || STATUT, ' ') FROM (SELECT NUMFACTURETIERS, STATUT "
                  "FROM SAP_DDE_PAIEMENT_RETOUR ORDER BY ID)")
            .toString(),
        "FA-2024-0008:10 FA-2024-0009:2");
    EXPECT_EQ(
        ValeurSql("SELECT LIST(STATUTDEMANDE, ' ') FROM (SELECT STATUTDEMANDE FROM SAP_DDE_PAIEMENT WHERE "
                  "ID = 3 ORDER BY ORDER_ID)")
            .toString(),
        "10 2");
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join('|').toStdString();
}
