#pragma once
#include "common/ui/Form.h"
#include "setup/core/EnteteEdition.h"

class QCheckBox;
class QDoubleSpinBox;
class QPushButton;

// The settings of a picture of the printed header: its place and its two sizes in millimetres,
// shown or not, fixed or not. TFrmParamEdtImgVert the vertical line beside the logo,
// TFrmParamEdtLogoEnt the logo.
class TFrmParamEdtImage : public TForm {
    Q_OBJECT
public:
    void Donner(const ElementEntete& e);
    // Top, left, width and height in pixels, visible and fixed; the rest as given.
    ElementEntete Lire() const;

    QDoubleSpinBox *EdY = nullptr, *EdX = nullptr, *EdLargeur = nullptr, *EdHauteur = nullptr;
    QCheckBox *CbVisible = nullptr, *CbFiger = nullptr, *CbProportions = nullptr;
    QPushButton *BtnValider = nullptr, *BtnAnnuler = nullptr;

protected:
    TFrmParamEdtImage(QWidget* parent, const char* nom, const QString& titre, const QString& largeur,
                      const QString& hauteur);

private:
    ElementEntete element_;
};

class TFrmParamEdtImgVert : public TFrmParamEdtImage {
    Q_OBJECT
public:
    explicit TFrmParamEdtImgVert(QWidget* parent = nullptr);
};

class TFrmParamEdtLogoEnt : public TFrmParamEdtImage {
    Q_OBJECT
public:
    explicit TFrmParamEdtLogoEnt(QWidget* parent = nullptr);
};

// Opens the dialog on the picture and, on "Valider", gives it the dialog's values: true then.
bool ParametrerImageVerticale(ElementEntete& e, QWidget* parent = nullptr);
bool ParametrerLogoEntreprise(ElementEntete& e, QWidget* parent = nullptr);
