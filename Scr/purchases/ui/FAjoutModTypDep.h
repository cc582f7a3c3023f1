#pragma once
#include "common/ui/FListeReference.h"

class TDBAdvEdit;
class TMdTypeDepense;

// "Dépenses": one expense type, on the list's module, or opened by the expense entries (expense,
// schedule, bank commission, supplier-order payment) on a module of its own: the window then
// opens the list and inserts the row itself. A code is typed only for a new type, never changed.
class TFrmAjoutModTypDep : public TFrmSaisieReference {
    Q_OBJECT
public:
    TFrmAjoutModTypDep(TMdTypeDepense& md, bool creation, QWidget* parent = nullptr);
    ~TFrmAjoutModTypDep() override;

    TDBAdvEdit* EdCodeTypDep;
    TDBAdvEdit* EdLibelleTypDep;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdTypeDepense* md_;
    bool creation_;
};

// The entry of a new type on a module of its own, as the expense entries open it; true when a
// type was saved.
bool AjouterTypeDepense(QWidget* parent);
