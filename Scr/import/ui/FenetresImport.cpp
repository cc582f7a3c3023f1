#include "import/ui/FenetresImport.h"

#include "common/ui/FMemoImport.h"
#include "common/ui/OuvreurImport.h"
#include "common/ui/Ouvreurs.h"
#include "import/core/RepriseAncienneVersion.h"
#include "import/ui/FAttenteImportBrvME.h"
#include "platform/context/ApplicationContext.h"
#include "platform/os/WorkFolder.h"

#include <QFileDialog>

void ImporterAncienneVersion(QWidget* parent, AppelImportAncienneVersion& appel) {
    DemandeReprise d;
    d.edition = appel.altora ? EditionAncienne::Altora : EditionAncienne::Vintra;
    d.assistant = appel.assistant;
    const QString titre =
        QStringLiteral("Sélectionner la base de données de la version ") + NomEdition(d.edition);
    d.fichier = AppContext.importFileChoice
                    ? AppContext.importFileChoice(parent, titre, WorkFolder::path())
                    : QFileDialog::getOpenFileName(
                          parent, titre, WorkFolder::path(),
                          QStringLiteral("Base de données ou sauvegarde (*.gdb *.fdb *.fbk)"));
    d.attente = [] {
        // Owned by the take-over, shown without modality over the windows.
        auto fenetre = std::make_unique<TFrmAttenteImportBrvME>();
        fenetre->show();
        fenetre->Repeindre();
        return std::unique_ptr<IAttenteImport>(std::move(fenetre));
    };
    d.voirErreurs = [parent, edition = NomEdition(d.edition)](const QString& journal) {
        AfficherMemoImport(parent, QStringLiteral("Données de la version %1 non importées").arg(edition),
                           journal);
    };
    appel.importe = ReprendreAncienneVersion(d);
}

void InstallerFenetresImport() {
    EnregistrerOuvreur<AppelImportAncienneVersion>(
        QStringLiteral("ImportAncienneVersion"), [](QWidget* parent, AppelImportAncienneVersion* appel) {
            AppelImportAncienneVersion parDefaut;
            ImporterAncienneVersion(parent, appel ? *appel : parDefaut);
        });
}
