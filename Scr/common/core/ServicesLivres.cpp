#include "common/core/ServicesLivres.h"

#include "platform/context/ApplicationContext.h"

IServicesLivres& ServicesLivres() {
    static IServicesLivres aucun;
    return AppContext.servicesLivres ? *AppContext.servicesLivres : aucun;
}

void InstallerServicesLivres(std::shared_ptr<IServicesLivres> services) {
    AppContext.servicesLivres = std::move(services);
}
