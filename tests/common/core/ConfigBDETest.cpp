/*
 * Checks how the database path is derived from the "Version/Data" setting, and that the path in
 * use stays fixed while the main database is open.
 */
#include "common/core/ConfigBDE.h"
#include "common/core/MessageDlg.h"
#include "common/core/VclDeriv.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/WorkFolder.h"
#include "support/TempHome.h"

#include <QSettings>
#include <gtest/gtest.h>

TEST(ConfigBDE, DatabaseFileComesFromTheSharedFolderSetting) {
    TempHome home;
    EXPECT_EQ(CheminBaseAlias(), WorkFolder::file("FACTDEV.GDB"));
    struct Cas {
        QString data, chemin;
    } cas[] = {{"/srv/brevalis", "/srv/brevalis/FACTDEV.GDB"},
               {"/srv/brevalis/", "/srv/brevalis/FACTDEV.GDB"},
               {"C:\\BRV-AE\\", "C:\\BRV-AE\\FACTDEV.GDB"},
               {"/srv/brevalis/factdev.gdb", "/srv/brevalis/factdev.gdb"},
               {"serveur:/data/brevalis", "serveur:/data/brevalis/FACTDEV.GDB"},
               {"  ", WorkFolder::file("FACTDEV.GDB")}};
    // The setting is read again on each call while no database is open. A folder gets the file
    // name added, a path already naming the file is kept, and blanks fall back to the work folder.
    for (const Cas& c : cas) {
        UserSettings::open()->setValue("Version/Data", c.data);
        EXPECT_EQ(CheminBaseAlias(), c.chemin) << c.data.toStdString();
    }
}

TEST(ConfigBDE, ALocationChangedDuringTheRunWaitsForTheNextStart) {
    TempHome home;
    const QString enCours = CheminBaseAlias();
    // The file must exist before OuvrirBasePrincipale can open it, so it is created and closed at
    // once.
    FbDriver::FbConnection::create({enCours})->close();
    TSDataBase db;
    OuvrirBasePrincipale(db);
    UserSettings::open()->setValue("Version/Data", home.root() + "/ailleurs");
    EXPECT_EQ(CheminBaseAlias(), enCours); // backups and restores of this run
    db.Close();
    EXPECT_EQ(CheminBaseAlias(), home.root() + "/ailleurs/FACTDEV.GDB"); // the next start
}
