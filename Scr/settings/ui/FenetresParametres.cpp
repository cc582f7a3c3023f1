#include "settings/ui/FenetresParametres.h"

#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "settings/ui/FParametrage.h"

void OuvrirParametrage(int page, QWidget* parent) {
    CreerFicheSelect(FrmParametrage, [page, parent] { return new TFrmParametrage(page, parent); });
}

void InstallerFenetresParametres() {
    EnregistrerOuvreur(QStringLiteral("TFrmParametrage"),
                       [](QWidget* parent) { OuvrirParametrage(0, parent); });
}
