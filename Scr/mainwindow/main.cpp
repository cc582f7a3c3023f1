#include "common/ui/KitFenetres.h"
#include "common/ui/PlacementFenetres.h"
#include "mainwindow/core/Demarrage.h"
#include "mainwindow/ui/ProgrammeBrevalisME.h"
#include "platform/context/ApplicationContext.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QScopeGuard>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Brevalis_ME"));
    app.setApplicationDisplayName(kTitreApplication);
    // What the run made, the application context frees at its end: the settings objects last.
    const auto liberation = qScopeGuard([] { AppContext.release(); });
    // With nobody in front of the screen (the offscreen platform), a box would wait for ever: the
    // boxes then go to the standard error output.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        InstallerKitFenetres();
    else
        AnnoncerFenetresSansEcran();
    InstallerPlacementFenetres();
    // From here on a signal ends the run as "Quitter" would, without its questions.
    InstallerFinSurSignal();
    return ExecuterBrevalisME(PreparerFenetresBrevalisME());
}
