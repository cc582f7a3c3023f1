#pragma once
#include "common/ui/Form.h"

class QComboBox;
class QPushButton;
class THTMLabel;

// "Sélection de votre activité principale": one of the four main activities, which choose the
// pension-quarter thresholds.
class TFrmSelActivitePrinc : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelActivitePrinc(QWidget* parent = nullptr);

    THTMLabel* LblTitre;
    QComboBox* CbxActivite;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;

    void BtnValiderClick();

protected:
    void showEvent(QShowEvent* e) override;
};
