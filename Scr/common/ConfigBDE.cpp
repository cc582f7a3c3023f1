/*
 * Passes the database location calls on to DatabaseLocation and turns a failed write, reported
 * there as false, into an EDatabaseError.
 */
#include "common/ConfigBDE.h"

#include "platform/data/DbTypes.h"
#include "platform/os/DatabaseLocation.h"

QString CheminBaseAlias() {
    return DatabaseLocation::location();
}

QString LireEmplacementBase() {
    return DatabaseLocation::storedValue();
}

void EcrireEmplacementBase(const QString& emplacement) {
    if (!DatabaseLocation::setLocation(emplacement))
        throw EDatabaseError(
            QStringLiteral("Une erreur s'est produite lors de la sauvegarde de la configuration"));
}
