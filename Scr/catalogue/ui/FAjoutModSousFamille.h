#pragma once
#include "common/ui/FListeReference.h"

class QComboBox;
class TAdvEdit;
class TMdSousFamille;

// The sub-family editor "Ajout / Modification sous-famille": the family (a drop-down of the
// families, with "Ajouter une famille"), the code and the label; family and code locked in
// modification. Mode 1 creates, 0 modifies; created with a family code, a new sub-family starts
// in that family.
class TFrmAjoutModSousFamille : public TFrmSaisieReference {
    Q_OBJECT
public:
    TFrmAjoutModSousFamille(TMdSousFamille* md, int mode, QWidget* parent = nullptr);
    TFrmAjoutModSousFamille(TMdSousFamille* md, int mode, const QString& famille, QWidget* parent = nullptr);
    ~TFrmAjoutModSousFamille() override;

    QComboBox* CbFamille = nullptr;
    QPushButton* BtnAjoutFamille = nullptr;
    TAdvEdit* EdCodeSousFamille = nullptr;
    TAdvEdit* EdLibelle = nullptr;

    void BtnAjoutFamilleClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdSousFamille* md_;
    int mode_;
};
