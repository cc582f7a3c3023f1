#include "common/ui/KitFenetres.h"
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
    InstallerFenetresProgramme();
    // From here on a signal ends the run as "Quitter" would, without its questions.
    InstallerFinSurSignal();
    return ExecuterBrevalisME(PreparerFenetresBrevalisME());
}
