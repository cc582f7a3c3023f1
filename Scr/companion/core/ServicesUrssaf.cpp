#include "companion/core/ServicesUrssaf.h"

#include "platform/context/ApplicationContext.h"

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
