#pragma once
#include "catalogue/ui/FListeModule.h"

class TMdFamille;

// The families list "Famille": code and label; a family goes with its sub-families once the user
// agrees, its articles left without family.
class TFrmFamille : public TFrmListeModule {
    Q_OBJECT
public:
    explicit TFrmFamille(QWidget* parent = nullptr);
    TMdFamille* Module() const { return md_; }

protected:
    void Supprimer() override;

private:
    TFrmFamille(TMdFamille* md, QWidget* parent);
    TMdFamille* md_;
};
