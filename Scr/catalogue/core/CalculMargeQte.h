#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QString>

class TMdArticles;

// The margin calculator's rules: a table (CdsCalculMarge of the article data module) of the
// margins, contributions and prices of the current article and tariff over a range of
// quantities, gross prices, net prices or gross margins, one procedure call per step.

enum class ModeCalculMarge { Quantite = 0, PrixBrut = 1, PrixNet = 2, MargeBrute = 3 };

// Component names of the calculator's boxes that a refused input focuses.
inline const QString kEdDe = QStringLiteral("EdDe");
inline const QString kEdA = QStringLiteral("EdA");
inline const QString kEdVariation = QStringLiteral("EdVariation");

// What choosing a mode puts in the boxes: the "from" label, the "from" and "to" values, the
// largest step.
struct PresetCalculMarge {
    QString libelleDe;
    double de = 0;
    double a = 0;
    double pasMax = 1;
};
PresetCalculMarge PresetMode(TMdArticles& md, ModeCalculMarge mode);

// The "from" label of a mode, as the input messages name it.
QString LibelleDe(ModeCalculMarge mode);

// The cost the procedures get: the article's purchase price with one price per article, else
// the tariff's cost.
double CoutCalculMarge(TMdArticles& md);

// The checks of "Lancer Calcul" on the three typed boxes, in order; nothing when they pass.
Controle ControleCalculMarge(ModeCalculMarge mode, const QString& de, const QString& a, const QString& pas);

// Empties the table, then appends one row per step from `de` while `a` is not below the value
// (values accumulated by repeated addition; at least one row). A procedure failure ends the loop
// with its error; the rows already appended stay.
void CalculerMarges(TMdArticles& md, ModeCalculMarge mode, double de, double a, double pas);
