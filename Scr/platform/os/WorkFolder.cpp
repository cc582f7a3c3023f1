/*
 * Resolves the work folder and the settings store afresh on each call, taking an environment
 * variable first and a platform default when it is unset or empty.
 */
#include "platform/os/WorkFolder.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace WorkFolder {

QString path() {
    QString dir = qEnvironmentVariable("BRV_HOME");
    if (dir.isEmpty()) {
#ifdef Q_OS_WIN
        dir = QStringLiteral("C:/BRV-AE/");
#else
        dir = QDir::homePath() + QStringLiteral("/BRV-AE/");
#endif
    }
    // cleanPath strips the trailing separator of an ordinary folder, so one is added back for
    // file() to append a name directly.
    dir = QDir::cleanPath(QDir(dir).absolutePath()) + QLatin1Char('/');
    QDir().mkpath(dir);
    return dir;
}

QString file(const QString& name) {
    return path() + name;
}

} // namespace WorkFolder

namespace UserSettings {

QString folder() {
    QString dir = qEnvironmentVariable("BRV_SETTINGS_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(dir);
    return QDir::cleanPath(QDir(dir).absolutePath());
}

std::unique_ptr<QSettings> open() {
#ifdef Q_OS_WIN
    // Once the override is set, Windows uses the INI file in folder() too.
    if (qEnvironmentVariableIsEmpty("BRV_SETTINGS_DIR"))
        return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\Software\\Brevalis-AE"),
                                           QSettings::NativeFormat);
#endif
    return std::make_unique<QSettings>(folder() + QStringLiteral("/Brevalis-AE.conf"), QSettings::IniFormat);
}

} // namespace UserSettings
