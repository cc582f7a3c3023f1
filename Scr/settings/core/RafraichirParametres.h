#pragma once
#include "common/core/UCommun.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

class TDataSet;
class TChemins;
class TEntreprise;
class TParamGeneraux;
class TPrefixe;

// The settings objects refreshed from the rows a settings window has just saved, field by field,
// by the same rules as their constructors read the database (a flag is true on "T" only, a
// prefix, a number or a credential counts only with its switch on), so that an object after a
// save equals the object the next start would read. Shared by the two settings windows, the
// older one refreshing the first groups only.

// The general settings from APP_BULLE_AIDE to POURC_ACOMPTE.
void RafraichirParamGenerauxBase(TParamGeneraux& pg, const TDataSet& generaux);
// The company fields both windows edit: identity, regime, activity and support contract.
void RafraichirEntrepriseBase(TEntreprise& ent, const TDataSet& entreprise);
// The validity of quotes and orders and the number length and manual entry of each type (the
// contracts' with the general settings window only).
void RafraichirNumerotation(TPrefixe& pref, const TDataSet& prefixe, bool avecContrats);
// The window's working copies of the document folders (ten or twelve, in the order of TChemins)
// into ParamChem and into the "Chemins" section of the user settings key, each under its value
// name, the latter only when that section already holds a value (a first run's key is left as
// it is).
void EnregistrerChemins(const QStringList& dossiers);

// The seven document colours of the general settings row, from the COULEUR_FACT rows of their
// identifiers (the grey when an identifier has none), in the order invoice, quote, customer
// order, supplier order, deposit invoice, credit note, credit note on deposit.
std::array<TColor, 7> LireCouleursGeneraux(const TDataSet& generaux);
void AppliquerCouleurs(TParamGeneraux& pg, const std::array<TColor, 7>& couleurs);
