#include "platform/os/WorkFolder.h"
#include "support/TempHome.h"

#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

TEST(WorkFolder, FollowsBrvHomeAndCreatesIt) {
    TempHome t;
    QDir(t.home()).removeRecursively();
    const QString p = WorkFolder::path();
    EXPECT_EQ(p, QDir::cleanPath(t.home()) + "/");
    EXPECT_TRUE(QFileInfo(p).isDir());
    EXPECT_EQ(WorkFolder::file("version2.txt"), p + "version2.txt");
}

TEST(UserSettings, WritesIntoTheConfiguredFolderOnly) {
    TempHome t;
    {
        auto s = UserSettings::open();
        s->setValue("Version/Data", "/tmp/x");
    }
    EXPECT_TRUE(QFileInfo::exists(t.settings() + "/Brevalis-AE.conf"));
    EXPECT_EQ(UserSettings::open()->value("Version/Data").toString(), "/tmp/x");
}
