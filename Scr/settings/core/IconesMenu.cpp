#include "settings/core/IconesMenu.h"

#include "platform/os/WorkFolder.h"

#include <QSettings>
#include <array>
#include <utility>

namespace {
const QString kSection = QStringLiteral("icones");

// The six values, in the order they are read and written.
std::array<std::pair<QString, bool TIconesMenu::*>, 6> imValeurs() {
    return {{{QStringLiteral("Article"), &TIconesMenu::Article},
             {QStringLiteral("Devis"), &TIconesMenu::Devis},
             {QStringLiteral("BdC"), &TIconesMenu::BdC},
             {QStringLiteral("Bdc Fournisseurs"), &TIconesMenu::BdcFournisseurs},
             {QStringLiteral("Fournisseurs"), &TIconesMenu::Fournisseurs},
             {QStringLiteral("Stock"), &TIconesMenu::Stock}}};
}

void imEcrire(QSettings& s, const TIconesMenu& icones) {
    for (const auto& [nom, drapeau] : imValeurs())
        s.setValue(nom, icones.*drapeau ? QStringLiteral("Oui") : QStringLiteral("Non"));
}
} // namespace

std::optional<TIconesMenu> LireIconesRegistre() {
    auto s = UserSettings::open();
    if (!s || s->status() != QSettings::NoError)
        return std::nullopt;
    s->beginGroup(kSection);
    TIconesMenu icones;
    if (s->childKeys().size() != 6) {
        imEcrire(*s, icones); // all shown
        return icones;
    }
    for (const auto& [nom, drapeau] : imValeurs())
        icones.*drapeau = s->value(nom).toString().toUpper() == QLatin1String("OUI");
    return icones;
}

void EcrireIconesRegistre(const TIconesMenu& icones) {
    auto s = UserSettings::open();
    if (!s || s->status() != QSettings::NoError)
        return;
    s->beginGroup(kSection);
    if (s->childKeys().isEmpty())
        return;
    imEcrire(*s, icones);
}
