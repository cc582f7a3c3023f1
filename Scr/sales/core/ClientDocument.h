#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QString>

// The client typed in a document and the code of a client created by hand.

// The component the client-code dialog focuses on a refusal.
inline const QString kEdCodeCli = QStringLiteral("EdCodeCli");

// "Valider" of the client-code dialog (SaisieCodeClient): a code (trimmed) that is not empty and
// that no client of the file has.
Controle ControleCodeClientSaisi(const QString& code);
