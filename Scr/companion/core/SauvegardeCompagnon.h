#pragma once
#include "common/core/SauvegarderBase.h"
#include "common/core/VersionBrevalis.h"

#include <QString>

// The companion's only backup, made each time its main window closes: the one backup of both
// programs (common/core/SauvegarderBase.h) into the settings' backup folder, its file
// "FACTDEV-SAP-<version>-YYYYMMDD-HHNNSS.fbk", its history row under the companion's own label,
// which the main program's restore lists and refuses with its message about another version.
namespace sap {

inline const QString kPrefixeSauvegardeCompagnon = QStringLiteral("FACTDEV-SAP");
inline const QString kLibelleHistoriqueCompagnon = QStringLiteral("Altora+-") + kVersionBrevalis;

IssueSauvegarde SauvegarderCompagnon();

} // namespace sap
