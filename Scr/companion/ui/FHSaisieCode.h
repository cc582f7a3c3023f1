#pragma once
#include "companion/ui/FenetreCompagnon.h"

// The base of the companion's small code dialogs (the document number): the side menu
// "SAUVEGARDER", "ANNULER"; the descendant handles both. Escape closes.
namespace sap {
class TFrmHSaisieCode : public TFenetreSaisie {
    Q_OBJECT
public:
    explicit TFrmHSaisieCode(QWidget* parent = nullptr);
};
} // namespace sap
