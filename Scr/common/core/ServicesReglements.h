#pragma once
#include <QString>
#include <memory>
#include <optional>

// The payment dialogs that the cash-in of the sales documents opens on the pending receipt of the
// central data module (TMdBaseFactDev::CdsRecette, prepared by the caller). The payments
// subsystem implements the invoice's dialogs, the contracts and deposits subsystem the deposit's,
// and they register at start-up (InstallerServicesReglements); until then nothing opens and the
// commands that need them stay disabled (FactureDisponible, AcompteDisponible).
class IServicesReglements {
public:
    virtual ~IServicesReglements() = default;

    // The invoice's dialogs are there: ChoixEncaissement, EncaisserFacture, RgltAAffecter.
    virtual bool FactureDisponible() const { return false; }
    // The deposit's dialog is there: EncaisserAcompte.
    virtual bool AcompteDisponible() const { return false; }

    // "Encaissement [Etape 1]": the ticks "Acompte" and "Réglement global ou partiel"; nothing
    // when cancelled.
    struct ChoixEncaissement {
        bool acompte = false;
        bool reglement = false;
    };
    virtual std::optional<ChoixEncaissement> ChoisirEncaissement() { return std::nullopt; }
    // "Encaisser le paiement de la facture" on the pending receipt: the amount cashed, 0 when
    // cancelled. seul: a fresh set of receipts; false: a deposit payment was recorded just before
    // in the same cash-in, whose rows it keeps.
    virtual double EncaisserFacture(bool seul) {
        (void)seul;
        return 0;
    }
    // "Sélectionnez les règlements à affecter au paiement de cette facture" (TFrmRgltAAffecter),
    // shown modally: the client's payments waiting for allocation given to the document.
    virtual void RgltAAffecter(const QString& cliCode, const QString& numFacture, const QString& numAcompte,
                               const QString& type, bool drapeau) {
        (void)cliCode, (void)numFacture, (void)numAcompte, (void)type, (void)drapeau;
    }
    // "Encaisser le paiement de l'acompte" on the pending deposit receipt: the amount cashed, 0
    // when cancelled.
    virtual double EncaisserAcompte(bool seul) {
        (void)seul;
        return 0;
    }
};

// The registered dialogs, or the ones that do nothing.
IServicesReglements& ServicesReglements();
// Registers them in the application context (an empty pointer puts the ones that do nothing back).
void InstallerServicesReglements(std::shared_ptr<IServicesReglements> services);
