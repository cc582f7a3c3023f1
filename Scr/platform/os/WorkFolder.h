#pragma once
#include <QString>
#include <memory>

class QSettings;

// The program's work folder (logs, downloads, temporary files, the embedded database):
// C:\BRV-AE\ on Windows, ~/BRV-AE/ elsewhere; the environment variable BRV_HOME overrides it.
namespace WorkFolder {
// Absolute path with a trailing separator; the folder is created when missing.
QString path();
// path() followed by a file name.
QString file(const QString& name);
} // namespace WorkFolder

// The user settings key "Software\Brevalis-AE": the registry on Windows, an INI file in the
// user's configuration folder elsewhere; BRV_SETTINGS_DIR moves that file (tests point it into
// a temporary folder).
namespace UserSettings {
std::unique_ptr<QSettings> open();
// The folder that holds the settings file (and the per-user key files beside it).
QString folder();
} // namespace UserSettings
