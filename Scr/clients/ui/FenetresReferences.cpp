/*
 * Registers the opener of the postal-code window, tracked by a file-local QPointer that turns null
 * when the window is destroyed.
 */
#include "clients/ui/FenetresReferences.h"

#include "clients/ui/FCodePostaux.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"

namespace {
QPointer<TFrmCodePostaux> FrmCodePostaux;
}

void InstallerFenetresReferences() {
    EnregistrerOuvreur(QStringLiteral("TFrmCodePostaux"), [](QWidget* parent) {
        CreerFicheSelect(FrmCodePostaux, [parent] { return new TFrmCodePostaux(parent); });
    });
}
