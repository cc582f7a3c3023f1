#include "common/core/ServicesBanques.h"

#include "platform/context/ApplicationContext.h"

IServicesBanques& ServicesBanques() {
    static IServicesBanques aucun;
    return AppContext.servicesBanques ? *AppContext.servicesBanques : aucun;
}

void InstallerServicesBanques(std::shared_ptr<IServicesBanques> services) {
    AppContext.servicesBanques = std::move(services);
}
