#pragma once
#include "common/ui/Form.h"

class QPushButton;
class THTMLabel;

// "Confirmation" before a validated deposit whose invoice has payments is corrected: the payment
// attached to the invoice is released, the invoice traced, then the deposit goes back to a draft.
class TFrmConfCorrection : public TForm {
    Q_OBJECT
public:
    explicit TFrmConfCorrection(QWidget* parent = nullptr);

    THTMLabel* LblMessage = nullptr;
    QPushButton* BtnCorriger = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    // True only after "Corriger": "Annuler", Escape and the window's close all give up.
    bool Corriger() const { return corriger_; }

private:
    bool corriger_ = false;
};

// Shows the confirmation; true when the user chose "Corriger".
bool ConfirmerCorrectionAcompte(QWidget* parent = nullptr);
