#include "companion/core/urssaf/JsonUrssaf.h"

#include "common/core/UPaiCom1.h"

#include <cmath>

namespace json_urssaf {

Json Nombre(double valeur) {
    if (std::isfinite(valeur) && valeur == std::floor(valeur) && std::fabs(valeur) < 9.0e15)
        return Json(static_cast<qint64>(valeur));
    return Json(valeur);
}

Json NombreArrondi(double valeur, int decimales) {
    return Nombre(arrondi(valeur, decimales));
}

QString TexteIndente(const Json& message) {
    return QString::fromStdString(message.dump(1, ' ', false, Json::error_handler_t::replace));
}

QString TexteCompact(const Json& message) {
    return QString::fromStdString(message.dump(-1, ' ', true, Json::error_handler_t::replace));
}

QString TexteJson(const Json& valeur) {
    return QString::fromStdString(valeur.dump(-1, ' ', false, Json::error_handler_t::replace));
}

bool Analyser(const QByteArray& texte, Json& valeur) {
    valeur = Json::parse(texte.constBegin(), texte.constEnd(), nullptr, false);
    if (valeur.is_discarded()) {
        valeur = Json();
        return false;
    }
    return true;
}

QString Valeur(const Json& objet, const char* membre) {
    if (!objet.is_object())
        return {};
    const auto it = objet.find(membre);
    if (it == objet.end())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number())
        return TexteJson(*it);
    return {};
}

QString ValeurSansGuillemets(const Json& objet, const char* membre) {
    if (!objet.is_object())
        return {};
    const auto it = objet.find(membre);
    if (it == objet.end() || it->is_null())
        return {};
    return TexteJson(*it).remove(QLatin1Char('"'));
}

} // namespace json_urssaf
