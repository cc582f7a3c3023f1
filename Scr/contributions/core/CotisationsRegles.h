#pragma once
#include "common/core/ServicesCotisations.h"
#include "contributions/core/ProfilCotisations.h"

// The contributions' services that are rules: the profile codes, the contribution profile's
// refresh with its pending work, the ACRE defaults and the default VAT thresholds. The dialogs
// and windows of the interface stay those that do nothing: the window kit's services wrap these
// rules and add them.
class TCotisationsRegles : public IServicesCotisations {
public:
    void LettreProfilActivite(int activite, QString& lettre, const EtatsActivite& etats) override;
    int ProfilActivite(const QString& lettre, const EtatsActivite& etats) override;
    void MajProfilCotisations(const ProfilCotisations& profil) override;
    void AppliquerProfilCotisations() override;
    void AbandonnerProfilCotisations() override;
    void AccreDef(int activite, const QString& cipavPrinc, const QString& caisse) override;
    void SeuilsTvaDefaut() override;

private:
    TProfilCotisations profil_;
};

// Registers the rules as the contributions' services of the application context.
void InstallerCotisationsRegles();
