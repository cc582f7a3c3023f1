#pragma once
#include <QString>

// Where the program's database is, shared with the companion program through the user settings
// key: section "Version", value "Data", holding the database folder (or the database file
// itself), prefixed with "host:" or "host/port:" for a Firebird server. The database file is
// FACTDEV.GDB in that folder. Without a value: FACTDEV.GDB in the work folder.
namespace DatabaseLocation {
// The database: a file path for the embedded engine, or "host:path" / "host/port:path".
QString location();
// The stored value as it is ("Data"), empty when none.
QString storedValue();
// Stores a folder or a database file; false when the settings could not be written.
bool setLocation(const QString& location);

// The administrator account given to a server (the embedded engine checks no password).
QString adminUser();
// The password is a setting, stored sealed (SecretStore); without one, the installation's value.
QString adminPassword();
void setAdminPassword(const QString& password);
} // namespace DatabaseLocation
