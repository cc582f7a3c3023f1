#pragma once
#include "common/ui/FListeReference.h"

class QCheckBox;
class TAdvEdit;
class TMdFamille;

// The family editor "Ajout / Modification d'une famille": code (locked in modification), label
// and stock flag; the default calculation mode normalised on opening. Mode 1 creates, 0 modifies.
class TFrmAjoutModFamille : public TFrmSaisieReference {
    Q_OBJECT
public:
    TFrmAjoutModFamille(TMdFamille* md, int mode, QWidget* parent = nullptr);
    ~TFrmAjoutModFamille() override;

    TAdvEdit* EdCodeFamille = nullptr;
    TAdvEdit* EdLibelle = nullptr;
    QCheckBox* CbxGestionStock = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdFamille* md_;
    int mode_;
};

// Adds a family from another window (an article, a sub-family): a module of its own, a new row,
// the editor in creation mode; true when a family was saved.
bool AjouterFamille(QWidget* parent = nullptr);
