#include "deposits/ui/FenetresAcomptes.h"

#include "common/core/ServicesPrincipale.h"
#include "common/core/ServicesReglements.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "deposits/ui/FEncaisAC.h"
#include "deposits/ui/FFactures_AC.h"
#include "deposits/ui/FSelAcompte.h"
#include "platform/context/ApplicationContext.h"
#include "sales/ui/DialoguesEditeur.h"

#include <QPointer>

namespace {
QPointer<TFrmFactures_AC> FrmFactures_AC;

// The payment dialogs registered before, with the deposit's cash-in added.
class TServicesReglementsAcomptes : public IServicesReglements {
public:
    explicit TServicesReglementsAcomptes(std::shared_ptr<IServicesReglements> autres)
        : autres_(std::move(autres)) {}
    bool FactureDisponible() const override { return autres_ && autres_->FactureDisponible(); }
    bool AcompteDisponible() const override { return true; }
    std::optional<ChoixEncaissement> ChoisirEncaissement() override {
        return autres_ ? autres_->ChoisirEncaissement() : std::nullopt;
    }
    double EncaisserFacture(bool seul) override { return autres_ ? autres_->EncaisserFacture(seul) : 0; }
    void RgltAAffecter(const QString& cliCode, const QString& numFacture, const QString& numAcompte,
                       const QString& type, bool drapeau) override {
        if (autres_)
            autres_->RgltAAffecter(cliCode, numFacture, numAcompte, type, drapeau);
    }
    double EncaisserAcompte(bool seul) override {
        const double montant = ::EncaisserAcompte(seul);
        RafraichirTableauBordSiModifie();
        return montant;
    }

private:
    std::shared_ptr<IServicesReglements> autres_;
};
} // namespace

void InstallerFenetresAcomptes() {
    EnregistrerOuvreur(QStringLiteral("TFrmFactures_AC"), [](QWidget* parent) {
        CreerFicheSelect(FrmFactures_AC, [parent] { return new TFrmFactures_AC(parent); });
    });
    InstallerServicesReglements(std::make_shared<TServicesReglementsAcomptes>(AppContext.servicesReglements));
    DialoguesEditeurFacture().AcomptesClient = [](TMdFactures& md, bool consultation,
                                                  const std::function<bool()>& enregistrer, QWidget* parent) {
        AfficherAcomptesFacture(md, consultation, enregistrer, parent);
    };
}
