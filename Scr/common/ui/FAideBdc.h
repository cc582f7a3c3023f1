#pragma once
#include "common/ui/FAideBase.h"

// The supplier-order look-up "Sélection du bon de commande".
class TFrmAideBdC : public TFrmAideDocument {
    Q_OBJECT
public:
    explicit TFrmAideBdC(QWidget* parent = nullptr);
};

// Shows the supplier-order look-up; on "Valider" the number and reference.
std::optional<TChoixDocument> SelectBdC();
