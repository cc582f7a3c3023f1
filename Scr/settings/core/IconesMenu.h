#pragma once
#include <optional>

// Which optional icons of the main window's icon bar are shown, per user and machine: the
// section "icones" of the user settings key, six values "Article", "Devis", "BdC",
// "Bdc Fournisseurs", "Fournisseurs", "Stock", each "Oui" or "Non". "Bdc Fournisseurs" is the
// supplier-order menu entry, which has no icon.
struct TIconesMenu {
    bool Article = true;
    bool Devis = true;
    bool BdC = true;
    bool BdcFournisseurs = true;
    bool Fournisseurs = true;
    bool Stock = true;
    bool operator==(const TIconesMenu&) const = default;
};

// The flags of the section: with exactly six values, each is on when its value in upper case is
// "OUI"; with any other number of values (none included) the six are written "Oui" and all are
// on. Nothing when the settings key cannot be opened.
std::optional<TIconesMenu> LireIconesRegistre();

// Writes the six values "Oui" or "Non", only when the key opens and the section already holds a
// value; otherwise writes nothing.
void EcrireIconesRegistre(const TIconesMenu& icones);
