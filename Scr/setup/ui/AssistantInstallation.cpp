/*
 * Runs the first-run wizard and registers the set-up windows that are opened by name. The wizard's
 * outcome comes from its data module when the dialog finishes, combined with the global flag for
 * restored data. Registration only stores functions; each window is built when its name is
 * requested.
 */
#include "setup/ui/AssistantInstallation.h"

#include "common/core/GlobalesFinParametrage.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "settings/ui/FParametragePages.h"
#include "setup/ui/FEntites.h"
#include "setup/ui/FLangueEtape1.h"
#include "setup/ui/FParamEcran1.h"
#include "setup/ui/FParamEcran7.h"
#include "setup/ui/FParamEdt.h"

bool ExecuterAssistantInstallation(QWidget* parent) {
    bool enregistre = false;
    CreerFicheSelect(FrmParamEcran1, [&] {
        auto* f = new TFrmParamEcran1(parent);
        // The result is copied while the dialog and its data module still exist. Capturing the
        // local by reference relies on the modal call not returning before the dialog has
        // finished.
        QObject::connect(f, &QDialog::finished, f,
                         [f, &enregistre](int) { enregistre = f->MdParamEcran()->Enregistre(); });
        return f;
    });
    return enregistre || WDonneesImportees;
}

void InstallerFenetresInstallation() {
    EnregistrerOuvreur(QStringLiteral("TFrmParamEcran7"), [](QWidget*) { CreerFicheSelect(FrmParamEcran7); });
    InstallerFenetreParamEdt();
    // The assistants of the settings pages "Multi-lingue" and "Multi-Entités", on the row the page
    // handed over; opened by their name alone they have nothing to work on.
    EnregistrerOuvreur<SaisieListeParametrage>(
        QStringLiteral("TFrmLangueEtape1"), [](QWidget* parent, SaisieListeParametrage* saisie) {
            // Both the request and its module may be null, and then nothing opens; the constructor
            // needs a real module to refer to.
            if (saisie && saisie->module)
                CreerFicheSelect(FrmLangueEtape1, [&] {
                    return new TFrmLangueEtape1(*saisie->module, saisie->creation, parent);
                });
        });
    EnregistrerOuvreur<SaisieListeParametrage>(
        QStringLiteral("TFrmEntites"), [](QWidget* parent, SaisieListeParametrage* saisie) {
            if (saisie && saisie->module)
                CreerFicheSelect(FrmEntites,
                                 [&] { return new TFrmEntites(*saisie->module, saisie->creation, parent); });
        });
}
