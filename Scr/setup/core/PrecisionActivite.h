#pragma once

// The choice of a company whose fund is still the former joint one of traders and craftsmen
// (ENT_CAISSE "R"): craftsman or trader.
enum class ChoixCaisse { Aucun = -1, Artisan = 0, Commercant = 1 };

// Saves the choice: the company row of the central data module becomes "A" or "T" with the
// activity code of that fund (goods, services and liberal as its former code says; any other
// code is kept), its regional flags from its postcode, and the contribution profile of the new
// code, all in one transaction. False, and nothing changed, when nothing was chosen (its message
// shown); a database error rolls everything back and reaches the caller.
bool EnregistrerPrecisionActivite(ChoixCaisse choix);
