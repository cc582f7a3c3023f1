/*
 * Turns a document code into a folder text: a fixed table maps the code to a value name, which is
 * read from the user settings, with the work folder as fallback.
 */
#include "settings/objects/RechercherChemin.h"

#include "platform/os/WorkFolder.h"

#include <QSettings>

namespace {
struct RcValeur {
    const char* code;
    const char* valeur;
};
// The accent in "Résultats" is why the lookup decodes these names as UTF-8, while the codes are
// plain ASCII.
const RcValeur kRcValeurs[] = {
    {"DV", "Devis"},
    {"FA", "Factures"},
    {"AV", "Avoirs"},
    {"AC", "Acomptes"},
    {"AA", "Avoirs Acomptes"},
    {"RE", "Résultats"},
    {"CT", "Contacts"},
    {"SV", "Sauvegarde"},
    {"BC", "Bons de commandes"},
    {"CF", "Commandes Fournisseurs"},
    {"XLS", "Exports Excel"},
    {"CO", "Contrats"},
    {"SVG", "Sauvegarde"},
};
} // namespace

QString RechercherChemin(const QString& code) {
    const QString defaut = WorkFolder::path();
    auto settings = UserSettings::open();
    if (!settings || settings->status() != QSettings::NoError)
        return defaut;
    settings->beginGroup(QStringLiteral("Chemins"));
    if (settings->childKeys().isEmpty())
        return defaut;
    // Whole codes are compared, case included: "SV" does not stop at "SVG".
    for (const RcValeur& v : kRcValeurs)
        if (code == QLatin1String(v.code))
            return settings->value(QString::fromUtf8(v.valeur), QString()).toString();
    return defaut;
}
