#include "platform/os/DatabaseLocation.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "support/TempHome.h"

#include <QSettings>
#include <gtest/gtest.h>

TEST(DatabaseLocation, DefaultsToWorkFolderAndKeepsTheSetting) {
    TempHome t;
    EXPECT_EQ(DatabaseLocation::location(), WorkFolder::file(QStringLiteral("FACTDEV.GDB")));
    DatabaseLocation::setLocation(QStringLiteral(" serveur/3051:/data/FACTDEV.GDB "));
    EXPECT_EQ(DatabaseLocation::location(), QStringLiteral("serveur/3051:/data/FACTDEV.GDB"));
    // The value the companion program reads too.
    EXPECT_EQ(UserSettings::open()->value(QStringLiteral("Version/Data")).toString(),
              QStringLiteral("serveur/3051:/data/FACTDEV.GDB"));
    // A folder names the database file in it.
    DatabaseLocation::setLocation(QStringLiteral("/srv/brevalis"));
    EXPECT_EQ(DatabaseLocation::location(), QStringLiteral("/srv/brevalis/FACTDEV.GDB"));
}

TEST(DatabaseLocation, AdminPasswordDefaultsAndIsStoredSealed) {
    TempHome t;
    EXPECT_EQ(DatabaseLocation::adminUser(), QStringLiteral("SYSDBA"));
    EXPECT_EQ(DatabaseLocation::adminPassword(), QStringLiteral("qolvendri"));
    DatabaseLocation::setAdminPassword(QStringLiteral("Un-secret-2024"));
    EXPECT_EQ(DatabaseLocation::adminPassword(), QStringLiteral("Un-secret-2024"));
    const QString stored = UserSettings::open()->value(QStringLiteral("DBFACTDEV/PASSWORD")).toString();
    EXPECT_TRUE(SecretStore::isSealed(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("secret")));
}
