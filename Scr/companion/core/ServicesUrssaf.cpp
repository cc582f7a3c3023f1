#include "companion/core/ServicesUrssaf.h"

#include "platform/context/ApplicationContext.h"
#include "platform/core/NumberPicture.h"

QString sap::TexteStatuts(int traites, int total) {
    const QString format = QStringLiteral("### ##0;### ##0;-");
    return QStringLiteral("Mise à jour du statut des comptes de vos clients : ") +
           core::formatFloat(format, traites) + QStringLiteral(" / ") + core::formatFloat(format, total);
}

namespace {
// The program's waiting window with a bar over the clients and their count.
class AttenteStatutsSimple final : public IAttenteStatuts {
public:
    explicit AttenteStatutsSimple(int total) {
        if (AppContext.waiting)
            fenetre_ = AppContext.waiting->OuvrirFenetre(TFenetreAttente::Validation,
                                                         sap::TexteStatuts(0, total), {.total = total});
    }
    void Avancer(int traites, int total) override {
        if (!fenetre_)
            return;
        fenetre_->SetTexte(sap::TexteStatuts(traites, total));
        fenetre_->SetProgression(traites);
    }

private:
    std::unique_ptr<IFenetreAttente> fenetre_;
};
} // namespace

std::unique_ptr<IAttenteStatuts> IServicesUrssaf::AttenteStatuts(int total) {
    return std::make_unique<AttenteStatutsSimple>(total);
}

namespace sap {
IServicesUrssaf* ServicesUrssaf() {
    return AppContext.compagnon.servicesUrssaf.get();
}

bool ServicesUrssafDisponibles() {
    return ServicesUrssaf() != nullptr;
}

void EnregistrerServicesUrssaf(std::shared_ptr<IServicesUrssaf> services) {
    AppContext.compagnon.servicesUrssaf = std::move(services);
}
} // namespace sap
