#pragma once
#include "common/ui/Form.h"

class QPushButton;
class THTMLabel;
class TPlannerDatePicker;

// Base of the period dialogs: a start and an end date, checked against each other and against
// the start of the first fiscal year. Derived dialogs replace the header, add their controls and
// extend BtnOuiClick, calling this one first: a failed check ends the whole click (EAbort).
class TFrmSelection : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelection(QWidget* parent = nullptr);

    THTMLabel* HTMLabel1;
    THTMLabel* HTMLabel2;
    THTMLabel* HTMLabel3;
    TPlannerDatePicker* EdDateDebut;
    TPlannerDatePicker* EdDateFin;
    QPushButton* BtnOui;
    QPushButton* BtnNon;

protected:
    virtual void FormCreate();
    virtual void FormShow();
    virtual void BtnOuiClick();
    virtual void BtnNonClick();
    void EdDateDebutExit();
    void EdDateFinExit();
    void showEvent(QShowEvent* e) override;

    // Runs the "Valider" click: the checks and the derived work; the dialog closes with OK when the
    // result is still OK at the end.
    void Valider();

private:
    bool shown_ = false;
};

// The start date of the fiscal year whose ID is 1 (a null date when there is none).
QDate DateDebutPremierExercice();
