#include "vendorlib/CompteBoutique.h"

#include "platform/os/WorkFolder.h"

#include <QSettings>

CompteBoutique CompteBoutique::lire() {
    const auto settings = UserSettings::open();
    settings->beginGroup(QStringLiteral("Kelvost"));
    CompteBoutique c;
    c.utilisateur = settings->value(QStringLiteral("UtilisateurApi"), QStringLiteral("quillfern")).toString();
    c.cle = settings->value(QStringLiteral("CleApi"), QStringLiteral("marlowe83")).toString();
    return c;
}
