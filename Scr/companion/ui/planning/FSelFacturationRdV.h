#pragma once
#include "companion/core/planning/FacturationPlanning.h"
#include "companion/ui/FHSelection_Date.h"

#include <optional>

class QCheckBox;
class QLabel;
class TPlannerDatePicker;

namespace sap {

// "Période de facturation": the current month, the previous one, or days of one month typed or
// picked; "VALIDER" refuses no period, a first day after the last and two months.
class TFrmSelFacturationRdV : public TFrmHSelection_Date {
    Q_OBJECT
public:
    explicit TFrmSelFacturationRdV(QWidget* parent = nullptr);

    QCheckBox* CbxMoisEnCours = nullptr;
    QCheckBox* CbxMoisPrecedent = nullptr;
    QCheckBox* CbxAutre = nullptr;
    TPlannerDatePicker* EdDate = nullptr;
    TPlannerDatePicker* EdDateFin = nullptr;

    void ActValiderExecute();
    PeriodeFacturation Periode() const;

private:
    void basculer(QCheckBox* c, bool on);
};

// Runs the dialog; the period validated, none when cancelled.
std::optional<PeriodeFacturation> SelectPeriodeRdV(QWidget* parent);

inline const QString kMessageAucunePeriode =
    QStringLiteral("Vous devez sélectionner une période pour la génération de la ou des factures");
inline const QString kMessageOrdrePeriode =
    QStringLiteral("La date de début ne peut être postérieure à la date de fin");
inline const QString kMessageMoisPeriode = QStringLiteral(
    "La date de début de période et la date de fin de période doivent sur le même mois et la même année");

} // namespace sap
