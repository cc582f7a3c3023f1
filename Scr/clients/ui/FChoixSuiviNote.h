#pragma once
#include "common/ui/Form.h"

#include <optional>

class QPushButton;
class TRadioGroup;

// "Sélectionner le type de suivi ": a follow-up or the note of the client.
class TFrmChoixSuiviNote : public TForm {
    Q_OBJECT
public:
    explicit TFrmChoixSuiviNote(QWidget* parent = nullptr);

    TRadioGroup* RgChoix = nullptr; // 0 follow-up, 1 note (chosen at start)
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;

protected:
};

// The item chosen (0 follow-up, 1 note); nothing when cancelled.
std::optional<int> ChoixSuiviNote();
