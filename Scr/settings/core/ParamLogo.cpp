/*
 * Keeps the switches of the printed header as texts in the user settings. A write opens the group,
 * sets its values, then calls EnregistrerParamEntete to learn whether they reached the file.
 */
#include "settings/core/ParamLogo.h"

#include "platform/os/WorkFolder.h"

#include <QSettings>

std::unique_ptr<QSettings> OuvrirParamEntete() {
    // The group stays open on the returned object, so callers give relative keys: "Logo/Visible"
    // is stored under "Edition/Entete/Logo/Visible".
    auto reglages = UserSettings::open();
    reglages->beginGroup(QStringLiteral("Edition/Entete"));
    return reglages;
}

QString TexteDrapeauEntete(bool valeur) {
    return valeur ? QStringLiteral("1") : QStringLiteral("0");
}

bool LireDrapeauEntete(const QVariant& texte, bool defaut) {
    const QString t = texte.toString().trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("true"))
        return true;
    if (t == QLatin1String("0") || t == QLatin1String("false"))
        return false;
    return defaut;
}

void EnregistrerParamEntete(QSettings& reglages) {
    // setValue reports no failure of its own; the status tells about the file only once sync has
    // tried to write it.
    reglages.sync();
    if (reglages.status() != QSettings::NoError)
        throw EEnregistrementEntete(
            QStringLiteral("Le paramétrage de l'entête n'a pas pu être enregistré : ") + reglages.fileName());
}

void EcrireParamLogo(bool visible, bool personnalise) {
    auto reglages = OuvrirParamEntete();
    reglages->setValue(QStringLiteral("Logo/Visible"), TexteDrapeauEntete(visible));
    reglages->setValue(QStringLiteral("Logo/Personnalise"), TexteDrapeauEntete(personnalise));
    EnregistrerParamEntete(*reglages);
}
