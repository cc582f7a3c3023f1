// The end on a signal: the handler only tells the window thread, which runs the end between two
// events; a backup under way holds it back; the database engine takes SIGINT and SIGTERM when it
// starts, and the program takes them back.
#include "platform/os/FinSurSignal.h"
#include "platform/data/FirebirdDriver.h"
#include "support/ProcessusAide.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <csignal>
#include <gtest/gtest.h>

// Run alone in a child process: its handlers are the process's, and the engine must start after
// them.
TEST(FinSurSignalAide, DISABLED_Deroulement) {
    std::vector<int> fins;
    FinSurSignal::installer([&](int s) { fins.push_back(s); });
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_TRUE(FinSurSignal::enCharge(s)) << s;
    // The engine's first start puts its own handlers on SIGINT and SIGTERM.
    TestDatabase base;
    base.attach()->close();
    EXPECT_FALSE(FinSurSignal::enCharge(SIGTERM));
    EXPECT_FALSE(FinSurSignal::enCharge(SIGINT));
    FinSurSignal::reprendre();
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_TRUE(FinSurSignal::enCharge(s)) << s;
    // Taken back after each start, they stay the program's.
    FbDriver::setEngineStartedHook(&FinSurSignal::reprendre);
    base.attach()->close();
    EXPECT_TRUE(FinSurSignal::enCharge(SIGTERM));

    // The handler does nothing itself: the end runs once the window thread reads the pipe.
    std::raise(SIGTERM);
    EXPECT_TRUE(fins.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(fins, std::vector<int>{SIGTERM});
    {
        const FinSurSignal::Differe sauvegarde;
        std::raise(SIGHUP);
        QCoreApplication::processEvents();
        EXPECT_EQ(fins.size(), 1u) << "held back while the backup runs";
    }
    EXPECT_EQ(fins, (std::vector<int>{SIGTERM, SIGHUP}));
    FbDriver::setEngineStartedHook({});
}

TEST(FinSurSignal, TheEngineTakesTheSignalsAndTheProgramTakesThemBackAndEndsOnItsWindowThread) {
    ProcessusAide aide(QStringLiteral("FinSurSignalAide.DISABLED_Deroulement"));
    ASSERT_TRUE(aide.fin(120000));
    EXPECT_TRUE(aide.normale());
    EXPECT_EQ(aide.code(), 0) << aide.sortie().toStdString() << aide.erreurs().toStdString();
}
