#pragma once
#include "common/ui/FSelection.h"
#include "common/ui/Form.h"

#include <QPointer>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TAdvEdit;
class TMdSelTaxeSejour;
class TPlannerDatePicker;

// "Sélection de la période de déclaration de la taxe de séjour": a period sharing no day with a
// recorded declaration, then its declaration.
class TFrmSelDeclaration : public TFrmSelection {
    Q_OBJECT
public:
    explicit TFrmSelDeclaration(QWidget* parent = nullptr);
    TMdSelTaxeSejour* Md() const { return md_; }

protected:
    void BtnOuiClick() override;

private:
    TMdSelTaxeSejour* md_;
};

// The declaration and payment of the tourist tax of the period of the module's one row: the
// computed nights and taxes, the numbers forced where "Forcer" is ticked, the payment date, mode
// and bank account; "Valider" records it through REGLEMENT_TS.
class TFrmDeclaTS : public TForm {
    Q_OBJECT
public:
    TFrmDeclaTS(TMdSelTaxeSejour* md, QWidget* parent = nullptr);

    TPlannerDatePicker* EdDateRglt;
    std::array<QLabel*, 5> LblCalcule{};
    std::array<QCheckBox*, 5> CbForcer{};
    std::array<TAdvEdit*, 5> EdForce{};
    QLabel* LblTaxeSejour;
    QLabel* LblTaxeAdd;
    TAdvEdit* EdTaxeSejour;
    TAdvEdit* EdTaxeAdd;
    QLabel* LblTotal;
    QComboBox* CbxPaiement;
    QComboBox* CbxBanque;
    QPushButton* BtnAjoutBanque;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;

    void BtnEnregistrerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void forcer(int i);
    void total();
    bool unForce() const;
    void listes();

    TMdSelTaxeSejour* md_;
};

extern QPointer<TFrmSelDeclaration> FrmSelDeclaration;
extern QPointer<TFrmDeclaTS> FrmDeclaTS;

void OuvrirSelDeclaration();
