#pragma once
#include "companion/ui/FSelection_Aide.h"

class QLineEdit;
class QRadioButton;

namespace sap {

// The line chosen in the service picker: the service, its short label, its default worker, the
// tariff row's number and gross price (0 and 0 for a service without tariff row).
struct PrestationAide {
    QString code, libelle, intervenant;
    int tarif = 0;
    double prix = 0;
};

// "Sélection de la prestation": the services of the catalogue, one line per tariff row, searched
// by their status, code and short label, each typed text matched as itself.
class TFrmAidePrestation : public TFrmSelection_Aide {
    Q_OBJECT
public:
    explicit TFrmAidePrestation(QWidget* parent = nullptr);

    QRadioButton* RbActifs = nullptr;
    QRadioButton* RbInactifs = nullptr;
    QRadioButton* RbTous = nullptr;
    QLineEdit* EdRechCode = nullptr;
    QLineEdit* EdRechLibelle = nullptr;

    // Reopens the list on the choices and boxes, on its first line.
    void Rechercher();
    PrestationAide Ligne() const;
};

// Runs the picker; true, and the line given back, when the user chose one.
bool SelectPrestation(QWidget* parent, PrestationAide& choix);

} // namespace sap
