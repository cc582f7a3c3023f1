#include "platform/os/DatabaseLocation.h"

#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"

#include <QSettings>

namespace {
const QString kDlLocationKey = QStringLiteral("DBFACTDEV/SERVER NAME");
const QString kDlPasswordKey = QStringLiteral("DBFACTDEV/PASSWORD");
// The password the local servers of the installations were set up with.
const QString kDlDefaultPassword = QStringLiteral("qolvendri");
} // namespace

namespace DatabaseLocation {

QString location() {
    const QString configured = UserSettings::open()->value(kDlLocationKey).toString().trimmed();
    return configured.isEmpty() ? WorkFolder::file(QStringLiteral("FACTDEV.GDB")) : configured;
}

void setLocation(const QString& location) {
    UserSettings::open()->setValue(kDlLocationKey, location.trimmed());
}

QString adminUser() {
    return QStringLiteral("SYSDBA");
}

QString adminPassword() {
    const QString stored = UserSettings::open()->value(kDlPasswordKey).toString();
    return stored.isEmpty() ? kDlDefaultPassword : SecretStore::unseal(stored);
}

void setAdminPassword(const QString& password) {
    UserSettings::open()->setValue(kDlPasswordKey, SecretStore::seal(password));
}

} // namespace DatabaseLocation
