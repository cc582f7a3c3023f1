#pragma once
#include "catalogue/ui/FListeModule.h"

class TMdSousFamille;

// The sub-families list "Sous-Famille": family, code and label.
class TFrmSousFamille : public TFrmListeModule {
    Q_OBJECT
public:
    explicit TFrmSousFamille(QWidget* parent = nullptr);
    TMdSousFamille* Module() const { return md_; }

protected:
    void Supprimer() override;

private:
    TFrmSousFamille(TMdSousFamille* md, QWidget* parent);
    TMdSousFamille* md_;
};
