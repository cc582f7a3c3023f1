#pragma once
#include "common/ui/FAideBase.h"

// The expense look-up "Selectionner la dépense à rattacher".
class TFrmAideAchat : public TFrmAidePiece {
    Q_OBJECT
public:
    explicit TFrmAideAchat(QWidget* parent = nullptr);
};

// Shows the expense look-up; on "Valider" the fiscal year, number and reference.
std::optional<TChoixPiece> SelectAchat();
