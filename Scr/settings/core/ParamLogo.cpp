#include "settings/core/ParamLogo.h"

#include "platform/os/WorkFolder.h"

#include <QSettings>

void EcrireParamLogo(bool visible, bool personnalise) {
    auto reglages = UserSettings::open();
    reglages->beginGroup(QStringLiteral("Edition/Entete"));
    const bool existe = !reglages->childKeys().isEmpty() || !reglages->childGroups().isEmpty();
    if (existe) {
        reglages->setValue(QStringLiteral("Logo/Visible"), visible);
        reglages->setValue(QStringLiteral("Logo/Personnalise"), personnalise);
    }
    reglages->endGroup();
}
