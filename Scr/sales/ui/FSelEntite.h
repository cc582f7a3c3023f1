#pragma once
#include "common/ui/FChoixLigne.h"

#include <optional>

// "Sélectionner l'entité": one of the trading entities (ENTITE), in name order.
class TFrmSelEntite : public TFrmChoixLigne {
    Q_OBJECT
public:
    explicit TFrmSelEntite(QWidget* parent = nullptr);
};

// The ENTITE_RAISOC chosen; nothing when cancelled, or validated on an empty list.
std::optional<QString> SelectEntite(QWidget* parent = nullptr);
