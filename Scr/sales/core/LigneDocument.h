#pragma once

class TDataSet;

// The rules of the line entry dialog that read or change the line being typed (the current row
// of the document's in-memory lines, CdsLigFactAff).

// The choices of the flat-price question (ChoixTarif): the minimum price keeping the quantity,
// the minimum as a flat rate, nothing changed.
inline constexpr int kChoixTarifMinimum = 0;
inline constexpr int kChoixTarifForfait = 1;
inline constexpr int kChoixTarifSans = 2;

// The line's tariff has a minimum flat price (APPLIQUER_FORFAIT "T") strictly above the line's
// amount before discount: the question is asked.
bool TarifMinimumAProposer(const TDataSet& ligne);
// Applies the answer to the line, which is being typed: the minimum price per unit keeping the
// quantity, or one unit at the minimum price, each with the unit "FORFAIT" and the minimum as the
// line's amount; nothing for the third. A quantity of 0 cannot share the minimum: the flat rate
// is applied.
void AppliquerChoixTarif(TDataSet& ligne, int choix);
