#pragma once
#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

// The JSON of the URSSAF and INSEE messages: members kept in the order they were written, the
// two layouts of a message (the copy stored and shown, one blank of indentation per level; the
// compact line of the task log, every character outside 32..127 as a \u escape), the one writer
// of numbers, and the readers of an answer's members by their name.
using Json = nlohmann::ordered_json;

namespace json_urssaf {

// A number as the API reads it: an integral value as an integer (100, not 100.0), any other as
// its shortest decimal form (12.346).
Json Nombre(double valeur);
// The same after arrondi to that many decimals.
Json NombreArrondi(double valeur, int decimales);

// The message with one blank of indentation per level (UTF-8 kept as it is).
QString TexteIndente(const Json& message);
// The message on one line, every character below 32 or above 127 written \uXXXX.
QString TexteCompact(const Json& message);
// The JSON text of a value: a string keeps its double quotes ("\"ERR_CONTACT\"").
QString TexteJson(const Json& valeur);

// Parses an answer; false when it is not JSON (the value is then left null).
bool Analyser(const QByteArray& texte, Json& valeur);
// The value of a string member, its number written as text, "" when missing or of another kind.
QString Valeur(const Json& objet, const char* membre);
// The JSON text of a member with its double quotes removed, "" when missing.
QString ValeurSansGuillemets(const Json& objet, const char* membre);
// A QString as a JSON string.
inline Json Texte(const QString& s) {
    return Json(s.toStdString());
}

} // namespace json_urssaf
