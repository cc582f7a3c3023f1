#pragma once
#include "common/ui/Form.h"
#include "setup/core/EnteteEdition.h"

#include <array>

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

// The settings of the reference table of the printed header: the place and size of its header
// row in millimetres, the font and style of each of its two rows, and which columns it shows under
// which captions.
class TFrmParamEdtCadre : public TForm {
    Q_OBJECT
public:
    explicit TFrmParamEdtCadre(QWidget* parent = nullptr);
    void Donner(const TableauReference& t);
    // The place in pixels, the rows' fonts and styles, the columns; the header row's background
    // transparent.
    TableauReference Lire() const;

    QDoubleSpinBox *EdY = nullptr, *EdX = nullptr, *EdLongueur = nullptr, *EdHauteur = nullptr;
    QPushButton *BtnStyleEntete = nullptr, *BtnPoliceEntete = nullptr;
    QPushButton *BtnPoliceLigne = nullptr, *BtnStyleLigne = nullptr;
    std::array<QCheckBox*, 5> CbColonnes{};
    std::array<QLineEdit*, 5> EdLibelles{};
    QCheckBox *CbFiger = nullptr, *CbVisible = nullptr;
    QPushButton *BtnValider = nullptr, *BtnAnnuler = nullptr;

private:
    void style(StyleCadre& rangee);
    void police(StyleCadre& rangee);
    TableauReference tableau_;
};

// The settings of the client-address frame: its place and size, its style and font.
class TFrmParamEdtAdrClient : public TForm {
    Q_OBJECT
public:
    explicit TFrmParamEdtAdrClient(QWidget* parent = nullptr);
    void Donner(const StyleCadre& cadre);
    // Its place and size in pixels, its font and style, its background transparent.
    StyleCadre Lire() const;

    QDoubleSpinBox *EdY = nullptr, *EdX = nullptr, *EdLargeur = nullptr, *EdHauteur = nullptr;
    QPushButton *BtnStyle = nullptr, *BtnPolice = nullptr;
    QCheckBox *CbFiger = nullptr, *CbVisible = nullptr;
    QPushButton *BtnValider = nullptr, *BtnAnnuler = nullptr;

private:
    StyleCadre cadre_;
};

bool ParametrerTableauReference(TableauReference& t, QWidget* parent = nullptr);
bool ParametrerAdresseClient(StyleCadre& cadre, QWidget* parent = nullptr);
