#pragma once
#include "common/ui/Form.h"
#include "setup/core/EnteteEdition.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TCadreApercu;
namespace DialoguesEntete {
class TBoutonCouleur;
}

// The style of a framed block of the printed header ("Style "): rounded corners, the background's
// hatch and its colour ("Transparente": none), the border's line and its colour; the preview
// follows each choice.
class TFrmStyle : public TForm {
    Q_OBJECT
public:
    explicit TFrmStyle(QWidget* parent = nullptr);
    void Donner(const StyleCadre& style);
    // The rounded corners, the hatch and the border (0 when none was chosen), the fill and line
    // colours into the block's, the rest as given.
    void Lire(StyleCadre& style) const;

    QCheckBox* CbCoins = nullptr;
    QComboBox* CbxTrame = nullptr;
    DialoguesEntete::TBoutonCouleur* BtnCouleurFond = nullptr;
    QCheckBox* CbTransparente = nullptr;
    QComboBox* CbxBordure = nullptr;
    DialoguesEntete::TBoutonCouleur* BtnCouleurTrait = nullptr;
    TCadreApercu* ShpApercu = nullptr;
    QPushButton *BtnValider = nullptr, *BtnAnnuler = nullptr;

private:
    void transparente(bool coche);
    void appliquerApercu();
    StyleCadre style_;
    TColor fondAvantTransparence_ = 0xFFFFFF;
};

bool ChoisirStyleCadre(StyleCadre& style, QWidget* parent = nullptr);
