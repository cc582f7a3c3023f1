#pragma once
#include "common/ui/FListeReference.h"

class TDBAdvEdit;
class TMdListeBanque;

// "Ajout d'une banque": a new bank name, on the list's module or, opened from the treasury-post
// card, on one of its own (the window then opens the list and inserts the row itself).
class TFrmAjoutModListeBanque : public TFrmSaisieReference {
    Q_OBJECT
public:
    explicit TFrmAjoutModListeBanque(TMdListeBanque& md, QWidget* parent = nullptr);
    ~TFrmAjoutModListeBanque() override;

    TDBAdvEdit* EdBanque;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdListeBanque* md_;
};

// The entry window on a module of its own, as the treasury-post card opens it; true when a name
// was saved.
bool AjouterListeBanque(QWidget* parent);
