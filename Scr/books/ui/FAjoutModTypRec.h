#pragma once
#include "common/ui/FListeReference.h"

class TDBAdvEdit;
class TMdTypeRecette;

// "Recettes": one revenue type, on the list's module, or opened from the receipt dialog on a
// module of its own (the window then opens the list and inserts the row itself). A code is typed
// only for a new type, never changed.
class TFrmAjoutModTypRec : public TFrmSaisieReference {
    Q_OBJECT
public:
    TFrmAjoutModTypRec(TMdTypeRecette& md, bool creation, QWidget* parent = nullptr);
    ~TFrmAjoutModTypRec() override;

    TDBAdvEdit* EdCodeTypRec;
    TDBAdvEdit* EdLibelleTypRec;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdTypeRecette* md_;
    bool creation_;
};

// The entry of a new type on a module of its own, as the receipt dialog opens it; true when a
// type was saved.
bool AjouterTypeRecette(QWidget* parent);
