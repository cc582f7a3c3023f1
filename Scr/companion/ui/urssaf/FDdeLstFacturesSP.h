#pragma once
#include "companion/ui/FSelection_Aide.h"

#include <QDate>
#include <QString>
#include <optional>

class QPushButton;
class TMdDdeLstFacturesSP;
class TPlannerDatePicker;

// "Sélection de la facture à ajouter à la demande de paiement": the client's invoices of a period
// (this year at first) that may still enter a payment request; "VERIFIER" checks the chosen one's
// service lines against their interventions, "VISUALISER" opens its detail.
namespace sap {

// The invoice chosen: its number, its client and its date.
struct FactureDemandeChoisie {
    QString numero, client;
    QDate date;
};

class TFrmDdeLstFacturesSP : public TFrmSelection_Aide {
    Q_OBJECT
public:
    explicit TFrmDdeLstFacturesSP(const QString& cliCode, QWidget* parent = nullptr);

    TMdDdeLstFacturesSP& Donnees() const { return *md_; }
    QString _CliCode;

    TPlannerDatePicker* EdDateDebut;
    TPlannerDatePicker* EdDateFin;
    QPushButton* BtnRechercher;
    QAction* ActVerifier;
    QAction* ActVisualiser;

    void BtnRechercherClick();
    void Recherche_Factures(const QDate& debut, const QDate& fin);
    void ActVerifierExecute();
    void ActVisualiserExecute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdDdeLstFacturesSP* md_;
    bool montre_ = false;
};

// The picker shown modally for the client: the invoice chosen, or nothing when it was cancelled
// (or when its list was empty).
std::optional<FactureDemandeChoisie> SelectFactureDdePaiement(const QString& cliCode, QWidget* parent);
} // namespace sap
