#include "common/RestaurerSauvegarde.h"
#include "common/VclDeriv.h"
#include "db/CreationBase.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/ProgramLock.h"
#include "platform/os/SecretStore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // No window yet: the program opens its database (made at the first start) and ends.
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Brevalis_ME"));
    // Held while the program runs, so that the companion can tell it is running.
    const auto running = ProgramLock::acquire(QStringLiteral("Brevalis_ME"));
    const QString location = DatabaseLocation::location();
    try {
        // Before anything opens the database or makes a new one in its place.
        NettoyerRestaurationInterrompue(location);
        // First run on this machine: the database is made from the scripts built into the program
        // (never on a server).
        const bool created = CreerBaseDonneesSiAbsente(location);
        TSDataBase db;
        db.setObjectName(QStringLiteral("DbFactDev"));
        db.SetDatabaseName(QStringLiteral("factdev.gdb"));
        db.SetDatabasePrincipal(true);
        db.SetLocation(location);
        db.SetUserName(DatabaseLocation::adminUser());
        if (FbDriver::isRemote(location))
            db.SetPassword(DatabaseLocation::adminPassword());
        db.Open();
        std::printf("Brevalis_ME : base de données %s %s\n", qPrintable(location),
                    created ? "créée et ouverte" : "ouverte");
        db.Close();
    } catch (const EDatabaseError& e) {
        std::fprintf(stderr, "Brevalis_ME : impossible d'ouvrir la base de données %s\n%s\n",
                     qPrintable(location), qPrintable(e.message()));
        return 1;
    } catch (const SecretStore::ESecretError& e) {
        // The server's password cannot be read: the message says how to get it back.
        std::fprintf(stderr, "Brevalis_ME : %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
