#pragma once
#include "common/ui/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TDBPlannerDatePicker;
class TMdExercice;
class TRadioGroup;

// "Période": one accounting period of the periods window, created or modified on the window's
// data module. Saving posts the period (the module checks and writes it); any close other than
// a save drops what was typed.
class TFrmAjoutModEx : public TForm {
    Q_OBJECT
public:
    explicit TFrmAjoutModEx(TMdExercice* md, QWidget* parent = nullptr);
    ~TFrmAjoutModEx() override;

    QLabel* LblNumero;
    QLabel* DBTxtID;
    QLabel* LblDateDeb;
    TDBPlannerDatePicker* EdDateDeb;
    QLabel* LblDateFin;
    TDBPlannerDatePicker* EdDateFin;
    QCheckBox* CbxExeDefault;
    TRadioGroup* RGPer_Calc;
    QPushButton* BtnFermer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnEnregistrer;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void MontrerControle(const QString& nom);

    TMdExercice* md_;
};
