#pragma once
#include "common/ui/FAideBase.h"

// The supplier look-up "Sélection fournisseur".
class TFrmAideFournisseur : public TFrmAideBase {
    Q_OBJECT
public:
    explicit TFrmAideFournisseur(QWidget* parent = nullptr);

protected:
    void ApresRecherche() override;
};

// Shows the supplier look-up; on "Valider" the current row's code and name.
std::optional<TChoixTiers> SelectFournisseur();
