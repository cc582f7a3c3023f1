#include "common/core/LogTaches.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/RestaurerSauvegarde.h"
#include "db/CreationBase.h"
#include "platform/data/DbTypes.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/ProgramLock.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ObjetsParametres.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <cstdio>

int main(int argc, char** argv) {
    // No window yet: the program opens its database (made at the first start), loads its settings
    // and ends.
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Brevalis_ME"));
    // Held while the program runs, so that the companion can tell it is running.
    const auto running = ProgramLock::acquire(QStringLiteral("Brevalis_ME"));
    // What the run made, the application context frees at its end: the settings objects last.
    const auto liberation = qScopeGuard([] { AppContext.release(); });
    WFichierTrace = WorkFolder::file(QStringLiteral("debug.log"));
    WModeTrace = false;
    WArretAppli = false;
    const QString location = DatabaseLocation::location();
    try {
        // Before anything opens the database or makes a new one in its place.
        NettoyerRestaurationInterrompue(location);
        // First run on this machine: the database is made from the scripts built into the program
        // (never on a server).
        const bool created = CreerBaseDonneesSiAbsente(location);
        // The central data module opens the principal connection; it tells why when it cannot.
        MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
        std::printf("Brevalis_ME : base de données %s %s\n", qPrintable(location),
                    created ? "créée et ouverte" : "ouverte");
    } catch (const EAbort&) {
        return 1;
    } catch (const EDatabaseError& e) {
        std::fprintf(stderr, "Brevalis_ME : impossible d'ouvrir la base de données %s\n%s\n",
                     qPrintable(location), qPrintable(e.message()));
        return 1;
    } catch (const SecretStore::ESecretError& e) {
        // The server's password cannot be read: the message says how to get it back.
        std::fprintf(stderr, "Brevalis_ME : %s\n", qPrintable(e.message()));
        return 1;
    }
    try {
        // A missing settings object would leave every reader without its settings: the start stops.
        CreerObjetsParametres();
    } catch (const EAbort&) {
        return 1;
    }
    return 0;
}
