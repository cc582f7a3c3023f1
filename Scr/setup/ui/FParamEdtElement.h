#pragma once
#include "common/ui/Form.h"
#include "setup/core/EnteteEdition.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
namespace DialoguesEntete {
class TBoutonCouleur;
}

// The settings of a text of the printed header ("Paramétrage d'un élement"): its place in
// millimetres, its font, size, colour and style, shown or not, fixed or not. "Valider" refuses a
// place the header cannot print (Y above 100 mm, X above 210 mm).
class TFrmParamEdtElement : public TForm {
    Q_OBJECT
public:
    explicit TFrmParamEdtElement(QWidget* parent = nullptr);

    void Donner(const ElementEntete& e);
    // The values shown: top and left in pixels, the height and width given left as they were.
    ElementEntete Lire() const;

    QDoubleSpinBox *EdY = nullptr, *EdX = nullptr;
    QComboBox* CbxPolice = nullptr;
    QSpinBox* EdTaille = nullptr;
    DialoguesEntete::TBoutonCouleur* BtnCouleur = nullptr;
    QCheckBox *CbGras = nullptr, *CbItalique = nullptr, *CbSouligne = nullptr;
    QCheckBox *CbVisible = nullptr, *CbFiger = nullptr;
    QLabel* LblApercu = nullptr;
    QPushButton *BtnValider = nullptr, *BtnAnnuler = nullptr;

    void BtnValiderClick();

protected:
    // The caption dialog puts its edit above the others.
    QLineEdit* EdLibelle = nullptr;
    void AppliquerApercu();

private:
    ElementEntete element_;
};

// The same for a caption ("Libellé de l'élément" besides).
class TFrmParamEdtElementTFPMS : public TFrmParamEdtElement {
    Q_OBJECT
public:
    explicit TFrmParamEdtElementTFPMS(QWidget* parent = nullptr);
    QLineEdit* Libelle() const { return EdLibelle; }
};

// Opens the dialog on the element and, on "Valider", gives it the dialog's values: true then.
bool ParametrerElement(ElementEntete& e, QWidget* parent = nullptr);
bool ParametrerElementTFPMS(ElementEntete& e, QWidget* parent = nullptr);
