#pragma once
#include "db/ProcedureTypes.h"

#include <initializer_list>
#include <utility>
#include <vector>

// The one routine under every typed procedure call, for the calls gen_procedures.py writes;
// callers use those (db/procedures/<Family>.h), never this.
namespace Bdd {

// Runs the procedure on the principal connection (kNomBasePrincipale), inside its transaction
// when one is open, with its inputs by name (NULL for an empty QVariant), and gives the outputs
// named, in that order. Raises EDatabaseError as the database refuses.
std::vector<QVariant> Executer(const char* procedure,
                               std::initializer_list<std::pair<const char*, QVariant>> entrees,
                               std::initializer_list<const char*> sorties);

// An input as the driver takes it: NULL when left out.
QVariant Valeur(const std::optional<int>& v);
QVariant Valeur(const std::optional<double>& v);
QVariant Valeur(const std::optional<QString>& v);
QVariant Valeur(const std::optional<Instant>& v);

// An output as the procedure components read it: NULL reads 0, an empty text, an invalid moment.
int Entier(const QVariant& v);
double Reel(const QVariant& v);
QString Texte(const QVariant& v);
QDateTime Moment(const QVariant& v);

} // namespace Bdd
