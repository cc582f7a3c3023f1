#pragma once
#include <QString>
#include <memory>

// What the other windows ask of the main window: its gauges, its dashboard, its home page after a
// change of fiscal years, and the trading entity it shows. The main window registers itself while
// it exists (InstallerServicesPrincipale); without it nothing is refreshed.
class IServicesPrincipale {
public:
    virtual ~IServicesPrincipale() = default;

    // The turnover-ceiling and VAT-franchise gauges of the current fiscal year.
    virtual void CalculSeuilsCA() {}
    // The dashboard of the period shown.
    virtual void ActualiserTableauBord() {}
    // The title with the open fiscal year, the gauges and the dashboard.
    virtual void ActualiserAccueil() {}
    // The entity selector's text: an entity's trading name, or "TOUTES".
    virtual QString EntiteCourante() { return QStringLiteral("TOUTES"); }
};

// The registered services, or the one that does nothing.
IServicesPrincipale& ServicesPrincipale();
void InstallerServicesPrincipale(std::shared_ptr<IServicesPrincipale> services);

// After a window that may have changed what the dashboard shows has closed: when it set WMajTdB
// and automatic calculation is on, the gauges and the dashboard are computed again.
void RafraichirTableauBordSiModifie();
