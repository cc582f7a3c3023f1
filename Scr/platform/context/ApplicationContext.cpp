#include "platform/context/ApplicationContext.h"

#include <utility>

ApplicationContext AppContext;

OwnedObjects::OwnedObjects(OwnedObjects&& other) noexcept : items_(std::exchange(other.items_, {})) {}

OwnedObjects& OwnedObjects::operator=(OwnedObjects&& other) noexcept {
    if (this != &other) {
        release();
        items_ = std::exchange(other.items_, {});
    }
    return *this;
}

OwnedObjects::~OwnedObjects() {
    release();
}

void OwnedObjects::release() {
    // The list is taken first, so that a destructor that looks at the context finds no object
    // that is already gone among those still owned.
    const std::vector<Item> items = std::exchange(items_, {});
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (!it->setting)
            it->destroy(it->object);
    for (const Item& item : items)
        if (item.setting)
            item.destroy(item.object);
}

void ApplicationContext::release() {
    parametres.ParamEntite.reset();
    owned.release();
    commun.MdBaseFactDev = nullptr;
    Parametres& p = parametres;
    p.ParamEnt = nullptr;
    p.ParamEdt = nullptr;
    p.ParamGene = nullptr;
    p.ParamPref = nullptr;
    p.ParamChem = nullptr;
    p.ParamImp = nullptr;
    p.ParamMEP = nullptr;
    p.ParamScan = nullptr;
    p.ParamFid = nullptr;
    p.ParamTailleLogo = nullptr;
    printers = nullptr;
}
