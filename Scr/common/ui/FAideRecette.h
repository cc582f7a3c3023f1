#pragma once
#include "common/ui/FAideBase.h"

// The receipt look-up "Sélectionner la recette à rattacher".
class TFrmAideRecette : public TFrmAidePiece {
    Q_OBJECT
public:
    explicit TFrmAideRecette(QWidget* parent = nullptr);
};

// Shows the receipt look-up; on "Valider" the fiscal year, number and reference.
std::optional<TChoixPiece> SelectRecette();
