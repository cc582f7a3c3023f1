#include "common/ConfigBDE.h"

#include "platform/data/DbTypes.h"
#include "platform/os/WorkFolder.h"

#include <QSettings>

namespace {
const QString kCleEmplacement = QStringLiteral("Version/Data");
}

QString LireEmplacementBase() {
    return UserSettings::open()->value(kCleEmplacement).toString().trimmed();
}

void EcrireEmplacementBase(const QString& emplacement) {
    auto settings = UserSettings::open();
    settings->setValue(kCleEmplacement, emplacement.trimmed());
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw EDatabaseError(
            QStringLiteral("Une erreur s'est produite lors de la sauvegarde de la configuration"));
}

QString CheminBaseAlias() {
    QString data = LireEmplacementBase();
    if (data.isEmpty())
        return WorkFolder::file(kNomFichierBase);
    if (data.endsWith(kNomFichierBase, Qt::CaseInsensitive))
        return data;
    if (!data.endsWith(QLatin1Char('/')) && !data.endsWith(QLatin1Char('\\')))
        data += QLatin1Char('/');
    return data + kNomFichierBase;
}
