#include "contributions/ui/ServicesCotisationsFenetres.h"

#include "common/ui/FormOpener.h"
#include "contributions/ui/FACCRE_2020.h"
#include "contributions/ui/FAccre.h"
#include "contributions/ui/FContFormPro.h"
#include "contributions/ui/FMessageInfoTVA.h"
#include "contributions/ui/FParamIK.h"
#include "contributions/ui/FRetraite.h"
#include "contributions/ui/FSeuilsTVA.h"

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

void TServicesCotisationsFenetres::OuvrirRetraite() {
    CreerFicheSelect(FrmRetraite);
}

void TServicesCotisationsFenetres::OuvrirParamIK(TDataSet& qrParamIK, const BaremeIK& bareme) {
    CreerFicheSelect(FrmParamIK, [&] { return new TFrmParamIK(qrParamIK, bareme); });
}

void InstallerCotisationsFenetres() {
    InstallerServicesCotisations(std::make_shared<TServicesCotisationsFenetres>());
}
