#pragma once
#include "common/ui/Form.h"

class QPushButton;
class TRadioGroup;

// "Confirmation": the line's amount is below the minimum flat price of its tariff; what to do.
// "Valider" (or Enter) takes the choice ticked, Escape takes "Ne pas appliquer le tarif minimum".
class TFrmMessageTarif : public TForm {
    Q_OBJECT
public:
    explicit TFrmMessageTarif(QWidget* parent = nullptr);

    TRadioGroup* RgChoix = nullptr;
    QPushButton* BtnValider = nullptr;

    void BtnValiderClick();
    // Escape: the minimum is not applied.
    void Echap();
};

// The choice (ChoixTarif in the line rules, sales/core/LigneDocument.h): 0 the minimum price
// keeping the quantity, 1 the minimum as a flat rate (quantity 1, unit "FORFAIT"), 2 nothing
// changed; 1 when the box is closed any other way than "Valider" or Escape.
int ChoixTarif(QWidget* parent = nullptr);
