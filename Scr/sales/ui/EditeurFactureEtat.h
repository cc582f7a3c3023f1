#pragma once
#include "sales/ui/EditeurFacturePanneau.h"

#include <array>

class QCheckBox;
class QLabel;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TSDBLookupComboBox;

// The editor's state panel (PnlEtat): validated and paid, the credit note or cancellation, the
// reminders, the due date, the payment mode, the use of the client's credit, the disbursement
// invoice and the loyalty discount.
class TPanneauEtat : public TPanneauEditeur {
    Q_OBJECT
public:
    TPanneauEtat(IEditeurFacture& editeur, QWidget* parent);

    void Presenter(const EditeurDocument::PresentationType& p);
    // The texts that follow the document's state: the paid box's caption, LblAnnulation, the
    // reminders' dates.
    void AfficherEtat();
    void Autoriser();
    void Bloquer();
    // The loyalty reward's box, shown with the loyalty display.
    void MontrerRemiseFidelite(bool visible);
    // The payment modes read again (their list was reopened).
    void RafraichirListes();
    QList<QWidget*> OrdreTabulation() const override;

private:
    QCheckBox* CbxFactureFinalisee;
    QCheckBox* CbxRgltEffectue;
    QLabel* LblAnnulation;
    TDBAdvEdit* EdAnnulation;
    std::array<QLabel*, 3> relances_{};
    std::array<QLabel*, 3> datesRelances_{};
    QLabel* LblEcheance;
    TDBPlannerDatePicker* EdDateEcheance;
    QLabel* LblModePaiement;
    TSDBLookupComboBox* EdModePaiement;
    QCheckBox* CbxAvoirDevis;
    QCheckBox* CbxDebours;
    QCheckBox* CbxRemiseFidelite;
    EditeurDocument::PresentationType presentation_;
};
