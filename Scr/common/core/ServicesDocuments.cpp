#include "common/core/ServicesDocuments.h"

#include "platform/context/ApplicationContext.h"

int TypeRattachementDocument(const QString& dfType) {
    if (dfType == QLatin1String("FA"))
        return TypeRattachement::Facture;
    if (dfType == QLatin1String("DV"))
        return TypeRattachement::Devis;
    if (dfType == QLatin1String("BC"))
        return TypeRattachement::BonCommande;
    if (dfType == QLatin1String("AV") || dfType == QLatin1String("AA"))
        return TypeRattachement::Autres;
    if (dfType == QLatin1String("CO"))
        return TypeRattachement::Contrat;
    return TypeRattachement::Client;
}

IServicesDocuments& ServicesDocuments() {
    static IServicesDocuments aucun;
    return AppContext.servicesDocuments ? *AppContext.servicesDocuments : aucun;
}

void InstallerServicesDocuments(std::shared_ptr<IServicesDocuments> services) {
    AppContext.servicesDocuments = std::move(services);
}

RattachementDocument RattachementClient(const QString& cliCode, const QString& cliRaisoc) {
    RattachementDocument r;
    r.type = TypeRattachement::Client;
    r.cliCode = cliCode;
    r.cliRaisoc = cliRaisoc;
    return r;
}
