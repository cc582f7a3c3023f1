#include "vendorlib/download/TelechargementVersion.h"

#include "platform/os/WorkFolder.h"
#include "support/TempHome.h"
#include "support/net/HttpsStub.h"
#include "support/net/ReglagesKelvost.h"
#include "support/net/TestPki.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Whether the bytes hold the text, in 8 bits or in UTF-16 (the form of string literals in Qt). The
// text is given backwards so that this test's own binary does not hold what it looks for.
bool contientALEnvers(const QByteArray& octets, QString aLEnvers) {
    std::reverse(aLEnvers.begin(), aLEnvers.end());
    const QByteArray utf16(reinterpret_cast<const char*>(aLEnvers.utf16()), aLEnvers.size() * 2);
    return octets.contains(aLEnvers.toLatin1()) || octets.contains(utf16);
}

} // namespace

// A program that links the download routine alone (the companion) fetches the same file into the
// work folder, and carries none of the web shop's API account.
TEST(TelechargementVersionLiee, FetchesTheVersionFileAndCarriesNoShopAccount) {
    TempHome home;
    const QByteArray version = "2024-Update-3.09\r\nSetup_Brevalis_309\r\n";
    HttpsStub site(TestPki::get().certFile, TestPki::get().keyFile,
                   [version](const HttpsStub::Request&) { return HttpsStub::reply(200, version); });
    ReglerKelvost(site.host(), site.host());

    EXPECT_TRUE(TelechargerVersion());
    QFile recu(WorkFolder::file(QStringLiteral("version2.txt")));
    ASSERT_TRUE(recu.open(QIODevice::ReadOnly));
    EXPECT_EQ(recu.readAll(), version);
    ASSERT_EQ(site.requests().size(), 1);
    EXPECT_EQ(site.requests()[0].target, "/telecharger/version2.txt");

    // The scan finds the account where it belongs, in the vendor library...
#ifdef Q_OS_WIN
    QFile bibliotheque(QCoreApplication::applicationDirPath() + QStringLiteral("/kelvost.dll"));
#else
    QFile bibliotheque(QCoreApplication::applicationDirPath() + QStringLiteral("/libKelvost.so"));
#endif
    ASSERT_TRUE(bibliotheque.open(QIODevice::ReadOnly));
    EXPECT_TRUE(contientALEnvers(bibliotheque.readAll(), QStringLiteral("38ewolram")));
    // ...and not in a program that links the download alone.
    QFile programme(QCoreApplication::applicationFilePath());
    ASSERT_TRUE(programme.open(QIODevice::ReadOnly));
    const QByteArray octets = programme.readAll();
    EXPECT_FALSE(contientALEnvers(octets, QStringLiteral("nreflliuq"))) << "API user name";
    EXPECT_FALSE(contientALEnvers(octets, QStringLiteral("38ewolram"))) << "API key";
}
