#pragma once
#include "common/ui/FSelection.h"

// The period of the printed purchase book from the menu; every entity's expenses, every
// supplier's. Once the dates pass their checks the dialog closes, whatever the print does.
class TFrmSelectionDateAC : public TFrmSelection {
    Q_OBJECT
public:
    explicit TFrmSelectionDateAC(QWidget* parent = nullptr);

protected:
    void BtnOuiClick() override;
};
