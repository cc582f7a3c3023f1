#pragma once
#include <QString>

// The database location under the name the program's routines know it by (the location
// itself is kept by DatabaseLocation, shared with the companion program).

// The database file, or "host:path" on a server: the one the program's principal connection
// has open, else the stored location.
QString CheminBaseAlias();
// The stored value (a folder, or the database file), empty when none.
QString LireEmplacementBase();
// Writes the stored value; raises EDatabaseError when the settings cannot be written.
void EcrireEmplacementBase(const QString& emplacement);
