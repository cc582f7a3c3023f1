#pragma once
#include "common/FAideBase.h"

// The receipt look-up "Sélectionner la recette à rattacher".
class TFrmAideRecette : public TFrmAidePiece {
    Q_OBJECT
public:
    explicit TFrmAideRecette(QWidget* parent = nullptr);
};

// Shows the receipt look-up; on "Valider" gives the fiscal year, number and reference.
bool SelectRecette(int& exercice, int& numero, QString& reference);
