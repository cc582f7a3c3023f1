// How Brevalis_ME ends when the user did not choose it: on a signal, what a transaction left open
// is rolled back and the database stays clean; after a lost connection at start-up, the message
// is told and the run ends with 1, never with "terminate called".
#include "mainwindow/ui/ProgrammeBrevalisME.h"

#include "common/core/MBaseFactDev.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/DatabaseLocation.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/ProcessusAide.h"
#include "support/TestDatabase.h"
#include "support/net/ReglagesKelvost.h"

#include <QTest>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
// The child's boxes go to its standard error output: nobody would answer them.
void SansFenetres() {
    AppContext.messageBoxes = nullptr;
    AppContext.waiting = nullptr;
    AppContext.dataAwareErrors = nullptr;
}
} // namespace

// The child: a row written in a transaction left open, then a wait for the signal.
TEST(FinProgrammeAide, DISABLED_TransactionOuverte) {
    SansFenetres();
    InstallerFinSurSignal();
    auto db = FbDriver::FbConnection::attach({DatabaseLocation::location()});
    db->startTransaction();
    db->executeSql(QStringLiteral("INSERT INTO TST_ARTICLE (ART_CODE) VALUES ('SIGNAL')"));
    std::printf("transaction ouverte\n");
    std::fflush(stdout);
    QTest::qWait(60000);
    ADD_FAILURE() << "no signal came";
}

TEST(FinProgramme, ASignalRollsBackTheOpenTransactionAndLeavesTheDatabaseClean) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TestDatabase base;
        ProcessusAide aide(QStringLiteral("FinProgrammeAide.DISABLED_TransactionOuverte"));
        ASSERT_TRUE(aide.attendre("transaction ouverte")) << aide.erreurs().toStdString();
        aide.signaler(signal);
        ASSERT_TRUE(aide.fin(5000));
        EXPECT_TRUE(aide.normale());
        EXPECT_EQ(aide.code(), 0) << aide.erreurs().toStdString();
        auto db = base.attach();
        auto st = db->prepare(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE WHERE ART_CODE = 'SIGNAL'"));
        st->open();
        QVariant n;
        ASSERT_TRUE(st->fetch(&n));
        EXPECT_EQ(n.toInt(), 0) << "the open transaction was rolled back";
        st.reset();
        db->close();
        EXPECT_EQ(VerifierBaseGfix(base.path()), QString());
    }
}

// The child: the start-up on a company's database, its connection lost while the news window
// is shown (as when the engine shut it down), the next step reading the database.
TEST(FinProgrammeAide, DISABLED_ConnexionPerdueAuDemarrage) {
    SansFenetres();
    FenetresDemarrage f;
    f.tailleEcran = [] { return QSize(1024, 600); };
    f.nouveautes = [] { FbDriver::shutdownEngine(); };
    f.fenetrePrincipale = [] { return 0; };
    std::exit(ExecuterBrevalisME(f) == 0 ? 3 : 4); // never: the lost connection ends the process
}

TEST(FinProgramme, AStartUpErrorAfterTheConnectionIsLostIsToldAndEndsWithOne) {
    TestDatabase base;
    {
        TMdBaseFactDev central;
        ScopedMember module(MdBaseFactDev, &central);
        EcrireParametresValides();
    }
    ReglerKelvost(QStringLiteral("127.0.0.1:1"), QStringLiteral("127.0.0.1:1"));
    ProcessusAide aide(QStringLiteral("FinProgrammeAide.DISABLED_ConnexionPerdueAuDemarrage"));
    ASSERT_TRUE(aide.fin(60000));
    const QString erreurs = QString::fromUtf8(aide.erreurs());
    EXPECT_TRUE(aide.normale()) << erreurs.toStdString();
    EXPECT_EQ(aide.code(), 1) << erreurs.toStdString();
    EXPECT_TRUE(erreurs.contains(
        QStringLiteral("La connexion à la base de données est perdue (serveur arrêté ou réseau coupé) : "
                       "l'application va se fermer")))
        << erreurs.toStdString();
    EXPECT_FALSE(erreurs.contains(QStringLiteral("terminate called"))) << erreurs.toStdString();
    EXPECT_EQ(VerifierBaseGfix(base.path()), QString());
}
