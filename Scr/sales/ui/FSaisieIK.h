#pragma once
#include "common/ui/Form.h"

class QPushButton;
class TAdvEdit;

// The distance and the rate per kilometre (or the flat amount) of the mileage billed on a
// document, proposed by the editor. "Valider" refuses a distance, then a rate, that is 0 or no
// number.
class TFrmSaisieIK : public TForm {
    Q_OBJECT
public:
    TFrmSaisieIK(double kilometres, double tarif, QWidget* parent = nullptr);

    TAdvEdit* EdDistance;
    TAdvEdit* EdTarif;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;

    double Kilometres() const { return kilometres_; }
    double Tarif() const { return tarif_; }

    void BtnValiderClick();

private:
    double kilometres_;
    double tarif_;
};

// The dialog on the proposed values: true on "Valider", both then read back; else they are left.
bool SaisieIK(double& kilometres, double& tarif, QWidget* parent = nullptr);
