#pragma once
#include "common/ui/Form.h"

class QPushButton;
class THTMLabel;

// "Confirmation" of the correction of an invoice that has payments: "Corriger" releases them and
// opens the invoice in the editor, "Annuler" gives up.
class TFrmConfirmCorrection : public TForm {
    Q_OBJECT
public:
    explicit TFrmConfirmCorrection(QWidget* parent = nullptr);

    THTMLabel* LblMessage = nullptr;
    QPushButton* BtnCorriger = nullptr;
    QPushButton* BtnAnnuler = nullptr;
};

// 0 after "Corriger"; 1 after "Annuler", and when the window is closed otherwise: the payments
// are released only on the user's choice.
int ConfirmCorrection(QWidget* parent = nullptr);
