#pragma once
#include <QString>

// The logical name of the principal connection, which the program's queries and its typed
// procedure calls are bound to.
inline const QString kNomBasePrincipale = QStringLiteral("factdev.gdb");
