#include "catalogue/ui/FenetresCatalogueListe.h"

#include "catalogue/ui/FArticles.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"

void InstallerFenetresCatalogueListe() {
    EnregistrerOuvreur(QStringLiteral("TFrmArticles"), [](QWidget*) { CreerFicheSelect(FrmArticles); });
}
