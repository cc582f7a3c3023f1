#pragma once
#include "common/ui/Form.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class THTMLabel;
class TMdTreso;
class TPlannerDatePicker;

// The period and the post of the treasury book ("Tous": every post), with or without monthly
// subtotals; "Valider" builds the book and prints or previews it.
class TFrmSelectionTreso : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelectionTreso(QWidget* parent = nullptr);
    TMdTreso* MdTreso() const { return md_; }

    THTMLabel* HTMLabel1;
    TPlannerDatePicker* EdDateDebut;
    TPlannerDatePicker* EdDateFin;
    QComboBox* CbPosteTreso;
    QCheckBox* CbssTot;
    QPushButton* BtnOui;
    QPushButton* BtnNon;
    QPushButton* BtnFermer;

    void BtnOuiClick();
    // "Graphique": the graph of the chosen post or of every post over the period.
    void BtnNonClick();
    // The dates given and in order; else the refusal shown and false.
    bool DatesValides();
    // The checks of "Valider", then the book built; false when a check refused.
    bool Construire();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdTreso* md_;
    bool montre_ = false;
};
