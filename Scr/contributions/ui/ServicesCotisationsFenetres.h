#pragma once
#include "contributions/core/CotisationsRegles.h"

// The contributions' services with their windows: the rules, and the rate-table windows, the
// VAT notice, the mileage band window, the payment reminder and the pension views that the main
// window and the settings open.
class TServicesCotisationsFenetres : public TCotisationsRegles {
public:
    bool InfoSeuilTVA() override;
    void OuvrirAccre() override;
    void OuvrirAccre2020() override;
    void OuvrirContFormPro() override;
    void OuvrirSeuilsTVA() override;
    void OuvrirTaux() override;
    void OuvrirSelCharges() override;
    void OuvrirSelectionChrg() override;
    void OuvrirDeclarationTS() override;
    void OuvrirSelDeclaration() override;
    void OuvrirLstFacturesTS() override;
    void OuvrirRetraite() override;
    void OuvrirParamIK(TDataSet& qrParamIK, const BaremeIK& bareme) override;
    int RappelRgltCharges(const QDate& debut, const QDate& fin) override;
    void OuvrirPaiementMensuel(const QDate& debut, const QDate& fin) override;
    std::optional<int> SelectActivitePrinc() override;
    std::optional<int> SelectAnneeRetraite() override;
    void OuvrirMaRetraite() override;
};

// Registers the services with windows in the application context, and an opener under the name
// of each window the main window offers, so that its entries know they can open.
void InstallerCotisationsFenetres();
