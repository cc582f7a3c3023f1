#pragma once
#include "common/ui/Form.h"

class QLabel;
class QPushButton;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdDetailFactureSP;
class TSDBLookupComboBox;

// "Modifier la prestation": the intervention being added or modified in the invoice detail, its
// controls bound to the detail's interventions. The single-date editor; its twin for the lines
// invoiced monthly (TFrmModInterSP_M) adds the start date. "Enregistrer" posts through the
// detail's checks (a refusal keeps the editor open on the control at fault); "Annuler" drops the
// entry; "Fermer" closes, and the detail then drops an entry left pending.
class TFrmModInterSP : public TForm {
    Q_OBJECT
public:
    TFrmModInterSP(TMdDetailFactureSP& md, QWidget* parent = nullptr);

    TSDBLookupComboBox* EdIntervenant;
    QLabel* LblPrenomNom;
    TDBPlannerDatePicker* EdDatePrestaDebut = nullptr; // the monthly editor only
    TDBPlannerDatePicker* EdDatePresta;
    TDBAdvEdit* EdDuree;
    QPushButton* BtnFermer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnEnregistrer;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();

protected:
    TFrmModInterSP(TMdDetailFactureSP& md, bool mensuel, QWidget* parent);
    void showEvent(QShowEvent* e) override;

private:
    void AfficherPrenomNom();
    TMdDetailFactureSP& md_;
};

// The editor of an intervention invoiced monthly: its start and end dates.
class TFrmModInterSP_M : public TFrmModInterSP {
    Q_OBJECT
public:
    TFrmModInterSP_M(TMdDetailFactureSP& md, QWidget* parent = nullptr);
};
