/*
 * Creates the two folders before pointing the environment variables at them, then installs the
 * message seam in the context the object owns. The destructor writes back the values read at
 * construction. testOutputFolder() prefers BRV_TEST_OUTPUT to a folder beside the binary's own.
 */
#include "support/TempHome.h"

#include "common/core/MessageDlg.h"

#include <QCoreApplication>
#include <QDir>

TempHome::TempHome() : oldHome_(qgetenv("BRV_HOME")), oldSettings_(qgetenv("BRV_SETTINGS_DIR")) {
    QDir().mkpath(home());
    QDir().mkpath(settings());
    qputenv("BRV_HOME", home().toUtf8());
    qputenv("BRV_SETTINGS_DIR", settings().toUtf8());
    MessageSeam::install();
}

TempHome::~TempHome() {
    qputenv("BRV_HOME", oldHome_);
    qputenv("BRV_SETTINGS_DIR", oldSettings_);
}

QString testOutputFolder() {
    QString dir = qEnvironmentVariable("BRV_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../test-output");
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}
