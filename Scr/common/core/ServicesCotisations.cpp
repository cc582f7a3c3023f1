#include "common/core/ServicesCotisations.h"

#include "platform/data/Dataset.h"

IServicesCotisations& ServicesCotisations() {
    static IServicesCotisations aucun;
    return AppContext.servicesCotisations ? *AppContext.servicesCotisations : aucun;
}

void InstallerServicesCotisations(std::shared_ptr<IServicesCotisations> services) {
    AppContext.servicesCotisations = std::move(services);
}

ProfilCotisations ProfilCotisationsEntreprise(const TDataSet& entreprise, int activite) {
    const auto texte = [&](const char* colonne) {
        return entreprise.FieldByName(QString::fromLatin1(colonne)).AsString();
    };
    ProfilCotisations p;
    p.activite = activite;
    p.cipavPrinc = texte("ENT_CIPAV_PRINC");
    p.alsace = texte("ENT_ALSACE");
    p.dateDebAccre = entreprise.FieldByName(QStringLiteral("DATE_DEB_ACCRE")).AsDateTime();
    p.moselle = texte("ENT_MOSELLE");
    p.caisse = texte("ENT_CAISSE");
    p.numRcs = texte("NUM_RCS");
    p.numRm = texte("NUM_RM");
    p.ssi = texte("SSI");
    p.anneeSsi = entreprise.FieldByName(QStringLiteral("ANNEE_SSI")).AsInteger();
    return p;
}
