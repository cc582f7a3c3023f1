#pragma once
#include "common/ui/FListeReference.h"

class QLabel;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdVirement;
class TSDBLookupComboBox;

// "Virement": one transfer between two of the user's posts, typed whole when created; once saved
// only its nature can change.
class TFrmVirement : public TFrmSaisieReference {
    Q_OBJECT
public:
    TFrmVirement(TMdVirement& md, bool creation, QWidget* parent = nullptr);
    ~TFrmVirement() override;

    TDBPlannerDatePicker* DtpDateVir;
    TSDBLookupComboBox* CbCompteDeb;
    QLabel* LblCompteDebLib;
    TSDBLookupComboBox* CbCompteCred;
    QLabel* LblCompteCredLib;
    TDBAdvEdit* EdMontant;
    TDBAdvEdit* EdNature;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The label of the post chosen in a drop-down, beside it.
    void AfficherLibelles();
    TMdVirement* md_;
    bool creation_;
};
