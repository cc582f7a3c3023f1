#pragma once
#include "common/ui/FListeReference.h"

class TAdvEdit;
class TMdEcoPart;

// The eco-participation editor "Eco-Participation": code (new codes only), label and amount;
// the reserved code, in any case, keeps its label and amount too.
class TFrmAjoutModEcoPart : public TFrmSaisieReference {
    Q_OBJECT
public:
    explicit TFrmAjoutModEcoPart(TMdEcoPart* md, QWidget* parent = nullptr);
    ~TFrmAjoutModEcoPart() override;

    TAdvEdit* EdCode = nullptr;
    TAdvEdit* EdLibelle = nullptr;
    TAdvEdit* EdMontant = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdEcoPart* md_;
};
