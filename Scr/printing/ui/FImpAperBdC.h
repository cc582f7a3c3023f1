#pragma once
#include "printing/ui/FImpAper.h"

// The print choice of a supplier order: the same dialog without the duplicate box, its mail box
// about the order, "Valider" named BtnOk.
class TFrmImpAperBdC : public TFrmImpAper {
    Q_OBJECT
public:
    explicit TFrmImpAperBdC(QWidget* parent = nullptr);
};

// The choice, send by mail and black and white of a supplier order; none when cancelled.
std::optional<TChoixImpression> ChoixImpressionBdC(QWidget* parent = nullptr);
