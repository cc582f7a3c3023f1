#include "platform/ui/Application.h"

#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/ui/DataAware.h"

#include <QDebug>
#include <cstdio>
#include <cstdlib>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    return Deliver([&] { return QApplication::notify(receiver, event); });
}

bool TApplication::Deliver(const std::function<bool()>& delivery) {
    try {
        return delivery();
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        if (const auto* moteur = dynamic_cast<const EDBEngineError*>(&e);
            moteur && FbDriver::connectionLost(*moteur))
            TerminerConnexionPerdue(*moteur);
        DataAware::Report(e);
        return false;
    }
}

void TApplication::TerminerConnexionPerdue(const EDBEngineError& error) {
    // The engine's own words go to the standard error output; the user is told in French.
    qWarning().noquote() << error.message();
    DataAware::Report(EDatabaseError(QStringLiteral(
        "La connexion à la base de données est perdue (serveur arrêté ou réseau coupé) : l'application va se "
        "fermer. Ce qui n'était pas enregistré ne l'a pas été ; relancez-la quand la base de données est de "
        "nouveau accessible.")));
    // Whatever it still holds, the engine rolls back and closes; nothing of the program's is
    // used again, so nothing else is freed.
    FbDriver::shutdownEngine(1000);
    std::fflush(nullptr);
    std::_Exit(1);
}
