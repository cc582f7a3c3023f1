#pragma once
#include <QString>

// The program's build label, compared with the version file of the updates, and the product
// label built on it that the about box, the main window's caption and the printed lists show.
inline const QString kVersionBrevalis = QStringLiteral("2024-Update-3.08");
// The edition and its build: "Altora + 2024-Update-3.08".
inline const QString kEditionBrevalis = QStringLiteral("Altora + ") + kVersionBrevalis;
// "Brevalis ME Altora + 2024-Update-3.08".
inline const QString kProduitBrevalis = QStringLiteral("Brevalis ME ") + kEditionBrevalis;
