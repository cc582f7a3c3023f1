#include "clients/ui/FenetresClientsFiche.h"

#include "clients/ui/FAjoutModClient_2.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"

void InstallerFenetresClientsFiche() {
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModClient_2"), [](QWidget* parent) {
        CreerFicheSelect(FrmAjoutModClient_2, [parent] { return new TFrmAjoutModClient_2(parent); });
    });
}
