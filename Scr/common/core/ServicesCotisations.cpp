#include "common/core/ServicesCotisations.h"

IServicesCotisations& ServicesCotisations() {
    static IServicesCotisations aucun;
    return AppContext.servicesCotisations ? *AppContext.servicesCotisations : aucun;
}

void InstallerServicesCotisations(std::shared_ptr<IServicesCotisations> services) {
    AppContext.servicesCotisations = std::move(services);
}
