/*
 * Resolves where the database is and which administrator account goes with it, from values kept in
 * the user settings. A stored location is completed into a full database path when it is read, not
 * when it is written. The password passes through SecretStore in both directions.
 */
#include "platform/os/DatabaseLocation.h"

#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"

#include <QSettings>

namespace {
const QString kDlLocationKey = QStringLiteral("Version/Data");
const QString kDlDatabaseFile = QStringLiteral("FACTDEV.GDB");
const QString kDlPasswordKey = QStringLiteral("DBFACTDEV/PASSWORD");
// The password the local servers of the installations were set up with.
const QString kDlDefaultPassword = QStringLiteral("qolvendri");
} // namespace

namespace DatabaseLocation {

QString storedValue() {
    return UserSettings::open()->value(kDlLocationKey).toString().trimmed();
}

QString location() {
    QString data = storedValue();
    if (data.isEmpty())
        return WorkFolder::file(kDlDatabaseFile);
    // A value that already names the file, in whatever case, keeps its own spelling.
    if (data.endsWith(kDlDatabaseFile, Qt::CaseInsensitive))
        return data;
    if (!data.endsWith(QLatin1Char('/')) && !data.endsWith(QLatin1Char('\\')))
        data += QLatin1Char('/');
    return data + kDlDatabaseFile;
}

bool setLocation(const QString& location) {
    auto settings = UserSettings::open();
    settings->setValue(kDlLocationKey, location.trimmed());
    // setValue() only changes memory; status() can report a failed write once sync() has tried it.
    settings->sync();
    return settings->status() == QSettings::NoError;
}

QString adminUser() {
    return QStringLiteral("SYSDBA");
}

QString adminPassword() {
    const QString stored = UserSettings::open()->value(kDlPasswordKey).toString();
    // unseal() raises ESecretError here when the stored value cannot be opened.
    return stored.isEmpty() ? kDlDefaultPassword : SecretStore::unseal(stored);
}

void setAdminPassword(const QString& password) {
    UserSettings::open()->setValue(kDlPasswordKey, SecretStore::seal(password));
}

} // namespace DatabaseLocation
