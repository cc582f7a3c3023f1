#pragma once
#include "common/ui/Form.h"
#include "setup/core/EnteteEdition.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
namespace DialoguesEntete {
class TBoutonCouleur;
}

// The font of a framed block of the printed header ("Police"): its name, size, colour and style;
// "Normal" is ticked exactly when none of the three styles is.
class TFrmPolice : public TForm {
    Q_OBJECT
public:
    explicit TFrmPolice(QWidget* parent = nullptr);
    void Donner(const StyleCadre& police);
    // The font values into the block's, the rest as given.
    void Lire(StyleCadre& police) const;

    QComboBox* LstPolice = nullptr;
    QSpinBox* EdTaille = nullptr;
    DialoguesEntete::TBoutonCouleur* BtnCouleur = nullptr;
    QCheckBox *CbGras = nullptr, *CbItalique = nullptr, *CbSouligne = nullptr, *CbNormal = nullptr;
    QLabel* LblApercu = nullptr;
    QPushButton *BtnValider = nullptr, *BtnAnnuler = nullptr;

private:
    void styleClique();
    void appliquerApercu();
};

bool ChoisirPolice(StyleCadre& police, QWidget* parent = nullptr);
