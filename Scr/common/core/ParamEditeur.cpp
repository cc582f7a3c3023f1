/*
 * Reads the contact address from the user settings at each call, a blank value counting as absent.
 */
#include "common/core/ParamEditeur.h"

#include "platform/os/WorkFolder.h"

#include <QSettings>

QString AdresseContactBrevalis() {
    const auto s = UserSettings::open();
    const QString adresse = s->value(QStringLiteral("Editeur/AdresseContact")).toString().trimmed();
    return adresse.isEmpty() ? QStringLiteral("contact@brevalis.fr") : adresse;
}
