#pragma once
class QPushButton;
class QString;
class QWidget;
class TPlannerDatePicker;

namespace sap {
// The band above the invoice lists of the URSSAF windows: its label ("Période du", "Factures
// du"), the two dates of the period, typed with their separators, and "Rechercher".
struct PanneauPeriode {
    QWidget* panneau;
    TPlannerDatePicker* debut;
    TPlannerDatePicker* fin;
    QPushButton* rechercher;
};
PanneauPeriode CreerPanneauPeriode(QWidget* parent, const QString& libelle);
} // namespace sap
