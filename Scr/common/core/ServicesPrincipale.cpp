#include "common/core/ServicesPrincipale.h"

#include "platform/context/ApplicationContext.h"
#include "settings/objects/TParamGeneraux.h"

IServicesPrincipale& ServicesPrincipale() {
    static IServicesPrincipale aucun;
    return AppContext.servicesPrincipale ? *AppContext.servicesPrincipale : aucun;
}

void InstallerServicesPrincipale(std::shared_ptr<IServicesPrincipale> services) {
    AppContext.servicesPrincipale = std::move(services);
}

void RafraichirTableauBordSiModifie() {
    if (!AppContext.principale.WMajTdB || !AppContext.parametres.ParamGene ||
        !AppContext.parametres.ParamGene->CalculAuto())
        return;
    ServicesPrincipale().CalculSeuilsCA();
    ServicesPrincipale().ActualiserTableauBord();
}
