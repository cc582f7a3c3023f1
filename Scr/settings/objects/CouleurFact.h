#pragma once
#include "platform/core/Couleur.h"

#include <QString>
#include <array>

class LigneParametres;

// The colour of a document type as the settings keep it: a COULEUR_FACT row referenced by its
// identifier, whose COULEUR text is a colour name of the standard set (clWhite, clBtnFace…) or an
// integer, decimal or hexadecimal after a "$".

// The colour used when no COULEUR_FACT row has the referenced identifier (a light grey).
constexpr TColor kCouleurFactDefaut = 0xE4E3E2;

// The colour of a COULEUR text; raises EDatabaseError with a French message when the text is
// neither a colour name nor an integer.
TColor StringToColor(const QString& texte);

// The COULEUR text of a colour: its name in the standard set when it has one, otherwise "$" and
// eight hexadecimal digits. The COULEUR column (ten characters) names the fixed colours only;
// a text of no such width (the printed header's layout) names the system colours and "clNone"
// too.
enum class NomsCouleurs { Fixes, Tous };
QString ColorToString(TColor couleur, NomsCouleurs noms = NomsCouleurs::Fixes);
// The colour of the COULEUR_FACT row with that identifier, kCouleurFactDefaut when there is none.
TColor LireCouleurFact(int id);

// The eight document colours of a settings row (PARAM_GENE_APPLI, ENTITE), each from the
// COULEUR_FACT row of its identifier column, looked up in this order: invoice, contract, quote,
// customer order, deposit invoice, credit note, credit note on deposit, supplier order.
void LireCouleursDocuments(const LigneParametres& ligne, const std::array<TColor*, 8>& couleurs);
