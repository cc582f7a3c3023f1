#pragma once
#include "printing/ui/FImpAper.h"

// The print choice of a supplier order: the same dialog without the duplicate box, its mail box
// about the order, "Valider" named BtnOk.
class TFrmImpAperBdC : public TFrmImpAper {
    Q_OBJECT
public:
    explicit TFrmImpAperBdC(QWidget* parent = nullptr);
};
