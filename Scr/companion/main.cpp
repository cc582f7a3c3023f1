#include "common/ui/KitFenetres.h"
#include "companion/ui/ProgrammeBrevalisSAP.h"
#include "companion/ui/attestations/FSelAttestationFiscaleSP.h"
#include "companion/ui/facturesp/FDetailFactureSP.h"
#include "companion/ui/planning/FPlanning.h"
#include "companion/ui/urssaf/InstallationDemandes.h"
#include "companion/ui/urssaf/InstallationUrssaf.h"
#include "platform/context/ApplicationContext.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QScopeGuard>

// Brevalis_SAP takes no argument.
int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Brevalis_SAP"));
    app.setApplicationDisplayName(sap::kTitreCompagnon);
    // What the run made, the application context frees at its end: the settings objects last.
    const auto liberation = qScopeGuard([] { AppContext.release(); });
    InstallerFenetresProgramme();
    sap::InstallerFenetresPlanning();
    sap::InstallerDetailFactureSP();
    sap::InstallerFenetresUrssaf();
    sap::InstallerFenetresDemandes();
    sap::InstallerFinSurSignalCompagnon();
    const sap::FenetresDemarrageCompagnon fenetres = sap::PreparerFenetresBrevalisSAP();
    // The companion's own certificates, in place of the main program's that the shared
    // installation registered under the same name.
    sap::InstallerFenetresAttestations();
    return sap::ExecuterBrevalisSAP(fenetres);
}
