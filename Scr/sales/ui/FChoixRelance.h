#pragma once
#include "common/ui/Form.h"

#include <optional>

class QPushButton;
class TRadioGroup;

// "Sélection de la relance": the level of a payment reminder, the first selected.
class TFrmChoixRelance : public TForm {
    Q_OBJECT
public:
    explicit TFrmChoixRelance(QWidget* parent = nullptr);

    TRadioGroup* RgRelance = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;
};

// 0 "Première relance", 1 "Seconde relance", 2 "Dernière relance "; nothing when cancelled.
std::optional<int> ChoixRelance(QWidget* parent = nullptr);
