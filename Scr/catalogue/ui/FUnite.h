#pragma once
#include "catalogue/ui/FListeModule.h"

class TMdUnite;

// The units list "Unités": code and label, created, modified and deleted (a unit in use stays).
class TFrmUnite : public TFrmListeModule {
    Q_OBJECT
public:
    explicit TFrmUnite(QWidget* parent = nullptr);
    TMdUnite* Module() const { return md_; }

protected:
    void Supprimer() override;

private:
    TFrmUnite(TMdUnite* md, QWidget* parent);
    TMdUnite* md_;
};
