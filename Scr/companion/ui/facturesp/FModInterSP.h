#pragma once
#include "companion/ui/FAjoutDataRef.h"

class QLabel;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdDetailFactureSP;
class TSDBLookupComboBox;

namespace sap {

// "Modifier l'intervention": the current intervention of the invoice detail, its controls bound
// to the detail's interventions. The single-date editor; its twin for the services invoiced
// monthly (TFrmModInterSP_M) has the start and end of the period. "SAUVEGARDER" checks the worker
// typed and posts through the detail's checks (a refusal keeps the editor open on the control at
// fault); "ANNULER" asks before dropping the entry; "FERMER" and Escape close.
class TFrmModInterSP : public TFrmAjoutDataRef {
    Q_OBJECT
public:
    TFrmModInterSP(TMdDetailFactureSP& md, QWidget* parent = nullptr);

    TSDBLookupComboBox* EdIntervenant = nullptr;
    QLabel* LblPrenomNom = nullptr;
    TDBPlannerDatePicker* EdDatePresta = nullptr;
    TDBPlannerDatePicker* EdDateFinPrestation = nullptr; // the monthly editor only
    TDBAdvEdit* EdDuree = nullptr;

    void ActSauvegarderExecute() override;
    void ActAnnulerExecute();
    // Leaving the worker box: a text that is no listed worker's code is refused (the box framed,
    // the focus back, false).
    bool EdIntervenantExit();

protected:
    TFrmModInterSP(TMdDetailFactureSP& md, bool mensuel, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AfficherPrenomNom();
    TMdDetailFactureSP& md_;
    bool premier_ = true;
};

class TFrmModInterSP_M : public TFrmModInterSP {
    Q_OBJECT
public:
    TFrmModInterSP_M(TMdDetailFactureSP& md, QWidget* parent = nullptr);
};

inline const QString kMessageIntervenantHorsListe = QStringLiteral("Valeur non présente dans la liste");
inline const QString kQuestionAnnulerSaisie =
    QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?");

} // namespace sap
