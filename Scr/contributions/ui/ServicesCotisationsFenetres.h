#pragma once
#include "contributions/core/CotisationsRegles.h"

// The contributions' services with their windows: the rules, and the rate-table windows, the
// VAT notice and the mileage band window that the main window and the settings open.
class TServicesCotisationsFenetres : public TCotisationsRegles {
public:
    bool InfoSeuilTVA() override;
    void OuvrirAccre() override;
    void OuvrirAccre2020() override;
    void OuvrirContFormPro() override;
    void OuvrirSeuilsTVA() override;
    void OuvrirRetraite() override;
    void OuvrirParamIK(TDataSet& qrParamIK, const BaremeIK& bareme) override;
};

// Registers the services with windows in the application context.
void InstallerCotisationsFenetres();
