#include "contributions/core/CotisationsRegles.h"

#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "contributions/core/ProfilActivite.h"
#include "db/procedures/Cotisations.h"

void TCotisationsRegles::LettreProfilActivite(int activite, QString& lettre, const EtatsActivite& etats) {
    (void)etats;
    ::LettreProfilActivite(activite, lettre);
}

int TCotisationsRegles::ProfilActivite(const QString& lettre, const EtatsActivite& etats) {
    return ::ProfilActivite(lettre, etats);
}

void TCotisationsRegles::MajProfilCotisations(const ProfilCotisations& profil) {
    profil_.Maj(profil);
}

void TCotisationsRegles::AppliquerProfilCotisations() {
    profil_.Appliquer();
}

void TCotisationsRegles::AbandonnerProfilCotisations() {
    profil_.Abandonner();
}

void TCotisationsRegles::AccreDef(int activite, const QString& cipavPrinc, const QString& caisse) {
    Bdd::ACCRE_DEF({.ACTIVITE = activite, .ENT_CIPAV_PRINC = cipavPrinc, .ENT_CAISSE = caisse});
}

void TCotisationsRegles::SeuilsTvaDefaut() {
    Bdd::SEUILS_TVA_DEFAULT();
}

void InstallerCotisationsRegles() {
    InstallerServicesCotisations(std::make_shared<TCotisationsRegles>());
}
