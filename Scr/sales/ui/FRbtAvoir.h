#pragma once
#include "common/ui/Form.h"

class QLabel;
class QPushButton;
class TDBPlannerDatePicker;
class TMdFactures;
class TSDBLookupComboBox;

// "Remboursement de l'avoir": the refund of a credit note prepared in the module's CdsRbtAvoir,
// completed (date, mode, bank) and saved in one transaction by "Enregistrer". With avoirAcompte
// (a credit note on a deposit) the associated invoice is not touched.
class TFrmRbtAvoir : public TForm {
    Q_OBJECT
public:
    TFrmRbtAvoir(TMdFactures& md, bool avoirAcompte, QWidget* parent = nullptr);

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnAjoutBanqueClick();

    TDBPlannerDatePicker* EdDatePaiement = nullptr;
    TSDBLookupComboBox* EdModePaiement = nullptr;
    TSDBLookupComboBox* EdBanque = nullptr;
    QPushButton* BtnAjoutBanque = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;

private:
    TMdFactures* md_;
    bool avoirAcompte_;
};

// The refund window on the module's CdsRbtAvoir: true when the refund was saved.
bool SaisieRbtAvoir(TMdFactures& md, bool avoirAcompte, QWidget* parent = nullptr);
