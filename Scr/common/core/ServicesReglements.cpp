#include "common/core/ServicesReglements.h"

#include "platform/context/ApplicationContext.h"

IServicesReglements& ServicesReglements() {
    static IServicesReglements aucun;
    return AppContext.servicesReglements ? *AppContext.servicesReglements : aucun;
}

void InstallerServicesReglements(std::shared_ptr<IServicesReglements> services) {
    AppContext.servicesReglements = std::move(services);
}
