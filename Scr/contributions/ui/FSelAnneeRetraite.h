#pragma once
#include "common/ui/Form.h"

class QComboBox;
class QPushButton;
class THTMLabel;

// "Selectionnez l'année de visualisation de vos droits à la retraite": the year whose pension
// quarters are shown, one of the last fifteen or typed.
class TFrmSelAnneeRetraite : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelAnneeRetraite(QWidget* parent = nullptr);

    THTMLabel* LblTitre;
    QComboBox* CbxAnnee;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;

    // The year of the list's text; 0 when none is typed.
    int Annee() const;
    void BtnValiderClick();

protected:
    void showEvent(QShowEvent* e) override;
};
