#pragma once
#include <QString>

// Where the program's database is, kept in the user settings key (group "DBFACTDEV", the name the
// installation gave the database): a file path for the embedded engine, or "host:path" /
// "host/port:path" for a Firebird server. Without a setting: FACTDEV.GDB in the work folder.
namespace DatabaseLocation {
QString location();
void setLocation(const QString& location);

// The administrator account given to a server (the embedded engine checks no password).
QString adminUser();
// The password is a setting, stored sealed (SecretStore); without one, the installation's value.
QString adminPassword();
void setAdminPassword(const QString& password);
} // namespace DatabaseLocation
