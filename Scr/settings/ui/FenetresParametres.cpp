#include "settings/ui/FenetresParametres.h"

#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "settings/ui/FParametrage.h"

void OuvrirParametrage(int page, QWidget* parent) {
    CreerFicheSelect(FrmParametrage, [page, parent] { return new TFrmParametrage(page, parent); });
}

void InstallerFenetresParametres() {
    // The menu opens it on the page of each entry.
    EnregistrerOuvreurPage(QStringLiteral("TFrmParametrage"),
                           [](QWidget* parent, int page) { OuvrirParametrage(page, parent); });
}
