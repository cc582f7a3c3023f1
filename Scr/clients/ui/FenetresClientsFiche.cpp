#include "clients/ui/FenetresClientsFiche.h"

#include "clients/ui/FAjoutModClient_2.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"

void InstallerFenetresClientsFiche() {
    EnregistrerOuvreur<TMdClient>(QStringLiteral("TFrmAjoutModClient_2"), [](QWidget* parent, TMdClient* md) {
        // The card works on its caller's module: without one there is no client to show.
        if (!md)
            return;
        CreerFicheSelect(FrmAjoutModClient_2, [parent, md] { return new TFrmAjoutModClient_2(*md, parent); });
    });
}
