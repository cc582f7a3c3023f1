#pragma once
#include "common/FAideBase.h"

// The expense look-up "Selectionner la dépense à rattacher".
class TFrmAideAchat : public TFrmAidePiece {
    Q_OBJECT
public:
    explicit TFrmAideAchat(QWidget* parent = nullptr);
};

// Shows the expense look-up; on "Valider" gives the fiscal year, number and reference.
bool SelectAchat(int& exercice, int& numero, QString& reference);
