#include "setup/ui/AssistantInstallation.h"

#include "common/core/GlobalesFinParametrage.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "setup/ui/FParamEcran1.h"
#include "setup/ui/FParamEcran7.h"
#include "setup/ui/FParamEdt.h"

bool ExecuterAssistantInstallation(QWidget* parent) {
    bool enregistre = false;
    CreerFicheSelect(FrmParamEcran1, [&] {
        auto* f = new TFrmParamEcran1(parent);
        QObject::connect(f, &QDialog::finished, f,
                         [f, &enregistre](int) { enregistre = f->MdParamEcran()->Enregistre(); });
        return f;
    });
    return enregistre || WDonneesImportees;
}

void InstallerFenetresInstallation() {
    EnregistrerOuvreur(QStringLiteral("TFrmParamEcran7"), [](QWidget*) { CreerFicheSelect(FrmParamEcran7); });
    InstallerFenetreParamEdt();
}
