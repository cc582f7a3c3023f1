#pragma once
#include "catalogue/ui/FListeModule.h"

class TAdvEdit;
class TMdEcoPart;

// The eco-participation list "Eco-participation": code, label and amount, searched by a part of
// the code and of the label; the reserved code AUCUN is neither modified nor deleted.
class TFrmEcoPart : public TFrmListeModule {
    Q_OBJECT
public:
    explicit TFrmEcoPart(QWidget* parent = nullptr);
    TMdEcoPart* Module() const { return md_; }
    TAdvEdit* EdRechCode = nullptr;
    TAdvEdit* EdRechLibelle = nullptr;

protected:
    void Ouvrir() override;
    void Rechercher() override;
    void Modifier() override;
    void Supprimer() override;

private:
    TFrmEcoPart(TMdEcoPart* md, QWidget* parent);
    TMdEcoPart* md_;
};
