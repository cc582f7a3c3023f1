#pragma once
#include <QString>

// The database location, shared with the companion program through the user settings key:
// section "Version", value "Data", holding the database folder (or the database file itself),
// prefixed with "host:" or "host/port:" for a database server.

inline const QString kNomFichierBase = QStringLiteral("FACTDEV.GDB");

// The database file: "Data" followed by FACTDEV.GDB unless it already names that file; the work
// folder's FACTDEV.GDB when the value is missing or empty.
QString CheminBaseAlias();
// The stored value ("Data"), empty when none.
QString LireEmplacementBase();
// Writes "Data"; raises EDatabaseError when the settings cannot be written.
void EcrireEmplacementBase(const QString& emplacement);
