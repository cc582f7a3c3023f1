#pragma once
#include "common/ui/FListeReference.h"

class TAdvEdit;
class TMdUnite;

// The unit editor "Ajout / Modification d'une unité" on the row of the module's query in insert
// or edit state. Mode 1 creates (code enabled and focused; with the query not in insert, it
// opens it and starts the insert itself on showing), mode 0 modifies (code locked, label
// focused). "Enregistrer" and "Annuler" are enabled only while the row is being edited.
class TFrmAjoutModUnite : public TFrmSaisieReference {
    Q_OBJECT
public:
    TFrmAjoutModUnite(TMdUnite* md, int mode, QWidget* parent = nullptr);
    ~TFrmAjoutModUnite() override;

    TAdvEdit* EdCode = nullptr;
    TAdvEdit* EdLibelle = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdUnite* md_;
    int mode_;
};

// Adds a unit from another window (a line, an article): a module of its own, a new row, the
// editor in creation mode; true when a unit was saved. The caller reopens its own unit list.
bool AjouterUnite(QWidget* parent = nullptr);
