#include "contributions/ui/ServicesCotisationsFenetres.h"

#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "contributions/ui/FACCRE_2020.h"
#include "contributions/ui/FAccre.h"
#include "contributions/ui/FContFormPro.h"
#include "contributions/ui/FDeclaTS.h"
#include "contributions/ui/FDeclarationTS.h"
#include "contributions/ui/FLstFacturesTS.h"
#include "contributions/ui/FMessageInfoTVA.h"
#include "contributions/ui/FParamIK.h"
#include "contributions/ui/FRetraite.h"
#include "contributions/ui/FSelCharges.h"
#include "contributions/ui/FSelectionChrg.h"
#include "contributions/ui/FSeuilsTVA.h"
#include "contributions/ui/FTaux.h"
#include "contributions/ui/RappelsRetraite.h"

bool TServicesCotisationsFenetres::InfoSeuilTVA() {
    return ::InfoSeuilTVA();
}

void TServicesCotisationsFenetres::OuvrirAccre() {
    CreerFicheSelect(FrmAccre);
}

void TServicesCotisationsFenetres::OuvrirAccre2020() {
    CreerFicheSelect(FrmACCRE_2020);
}

void TServicesCotisationsFenetres::OuvrirContFormPro() {
    CreerFicheSelect(FrmContFormPro);
}

void TServicesCotisationsFenetres::OuvrirSeuilsTVA() {
    CreerFicheSelect(FrmSeuilsTVA);
}

void TServicesCotisationsFenetres::OuvrirTaux() {
    CreerFicheSelect(FrmTaux);
}

void TServicesCotisationsFenetres::OuvrirSelCharges() {
    ::OuvrirSelCharges();
}

void TServicesCotisationsFenetres::OuvrirSelectionChrg() {
    ::OuvrirSelectionChrg();
}

void TServicesCotisationsFenetres::OuvrirDeclarationTS() {
    ::OuvrirDeclarationTS();
}

void TServicesCotisationsFenetres::OuvrirLstFacturesTS() {
    ::OuvrirLstFacturesTS();
}

void TServicesCotisationsFenetres::OuvrirSelDeclaration() {
    ::OuvrirSelDeclaration();
}

void TServicesCotisationsFenetres::OuvrirRetraite() {
    CreerFicheSelect(FrmRetraite);
}

void TServicesCotisationsFenetres::OuvrirParamIK(TDataSet& qrParamIK, const BaremeIK& bareme) {
    CreerFicheSelect(FrmParamIK, [&] { return new TFrmParamIK(qrParamIK, bareme); });
}

int TServicesCotisationsFenetres::RappelRgltCharges(const QDate& debut, const QDate& fin) {
    return ::RappelRgltCharges(debut, fin);
}

void TServicesCotisationsFenetres::OuvrirPaiementMensuel(const QDate& debut, const QDate& fin) {
    ::OuvrirPaiementMensuel(debut, fin);
}

std::optional<int> TServicesCotisationsFenetres::SelectActivitePrinc() {
    return ::SelectActivitePrinc();
}

std::optional<int> TServicesCotisationsFenetres::SelectAnneeRetraite() {
    return ::SelectAnneeRetraite();
}

void TServicesCotisationsFenetres::OuvrirMaRetraite() {
    ::OuvrirMaRetraite();
}

void InstallerCotisationsFenetres() {
    auto services = std::make_shared<TServicesCotisationsFenetres>();
    InstallerServicesCotisations(services);
    // The entries open these windows through the services; the names tell them they can.
    const std::pair<const char*, void (IServicesCotisations::*)()> fenetres[] = {
        {"TFrmAccre", &IServicesCotisations::OuvrirAccre},
        {"TFrmACCRE_2020", &IServicesCotisations::OuvrirAccre2020},
        {"TFrmContFormPro", &IServicesCotisations::OuvrirContFormPro},
        {"TFrmSeuilsTVA", &IServicesCotisations::OuvrirSeuilsTVA},
        {"TFrmTaux", &IServicesCotisations::OuvrirTaux},
        {"TFrmSelCharges", &IServicesCotisations::OuvrirSelCharges},
        {"TFrmSelectionChrg", &IServicesCotisations::OuvrirSelectionChrg},
        {"TFrmDeclarationTS", &IServicesCotisations::OuvrirDeclarationTS},
        {"TFrmSelDeclaration", &IServicesCotisations::OuvrirSelDeclaration},
        {"TFrmLstFacturesTS", &IServicesCotisations::OuvrirLstFacturesTS},
        {"TFrmRetraite", &IServicesCotisations::OuvrirRetraite},
        {"TFrmMaRetraite", &IServicesCotisations::OuvrirMaRetraite},
    };
    for (const auto& [nom, ouvrir] : fenetres)
        EnregistrerOuvreur(QLatin1String(nom), [ouvrir](QWidget*) { (ServicesCotisations().*ouvrir)(); });
}
