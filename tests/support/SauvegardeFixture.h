#pragma once
#include "support/ContextGuard.h"
#include "support/TempHome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace FbDriver {
class FbConnection;
}

// The program's own tables and procedures (without reference data, so that backups stay small)
// and the one settings row, made once per test binary; a copy of it is the database of each test.
const QString& SauvegardeModele();

// The tests of backup and restore: the copy of the model in the work folder, a backup folder set
// in the settings, a restore that does not end the test binary, and the program's connections
// counted as the restore closes and opens them.
class SauvegardeFixture : public ::testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<FbDriver::FbConnection> ouvrir();
    void executer(const QString& sql);
    QStringList clients();
    // The backup file of a database, made by the backup thread into the backup folder.
    QString sauvegarderBase(const QString& base);
    // A backup as the main window makes it at that moment: the thread, then its history row.
    QString sauvegarder(const QDateTime& moment, const QString& libelle);
    QString sauvegarder(const QDateTime& moment);
    int idDe(const QString& nomFic);
    void sansFichiersDeTravail();
    // The database moved to a server (127.0.0.1/1) whose sealed password can no longer be read.
    void motDePasseServeurIllisible();

    TempHome home;
    QString dossierSvg;
    int fermetures = 0, ouvertures = 0;
    ScopedMember<std::function<void()>> fin{AppContext.terminateHandler, [] {}};
    ScopedMember<std::function<void()>> fermer{AppContext.closeConnections, [this] { ++fermetures; }};
    ScopedMember<std::function<void()>> rouvrir{AppContext.openConnections, [this] { ++ouvertures; }};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime()};
};
