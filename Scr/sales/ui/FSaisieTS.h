#pragma once
#include "common/ui/Form.h"

#include <QPointer>

class QLabel;
class QPushButton;
class TDBAdvEdit;
class TMdFactures;

// The tourist-tax record of a document (TblTaxeSejour): taxable nights, exempted nights by
// reason, the unit tax and the commune's additional tax; the module computes the totals. The
// caller puts the record in insert or edit before opening it for entry; viewing shows it as it is
// with only "Fermer". Nothing is written here: the document's save writes the record.
class TFrmSaisieTS : public TForm {
    Q_OBJECT
public:
    TFrmSaisieTS(TMdFactures& md, bool consultation, QWidget* parent = nullptr);
    ~TFrmSaisieTS() override;

    TDBAdvEdit* EdNuiteesAss;
    TDBAdvEdit* EdMntTSUnitaire;
    TDBAdvEdit* EdMoins18;
    TDBAdvEdit* EdSaison;
    TDBAdvEdit* EdUrgence;
    TDBAdvEdit* EdAutres;
    TDBAdvEdit* EdMntAdd;
    QLabel* LblMntAdd;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;
    QPushButton* BtnFermer;

    void BtnValiderClick();
    void BtnAnnulerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    TMdFactures* md_;
    bool consultation_;
};

// The one open window (cleared when it closes).
extern QPointer<TFrmSaisieTS> FrmSaisieTS;
