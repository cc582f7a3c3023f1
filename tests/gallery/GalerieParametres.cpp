// The windows of the settings.
#include "gallery/Galerie.h"
#include "settings/ui/FAffichage.h"
#include "settings/ui/FOptions.h"
#include "settings/ui/FParametrage.h"
#include "settings/ui/FSelNAF.h"
#include "settings/ui/FStyleMenu.h"

BRV_GALERIE(TFrmAffichageMenu, [] { return std::make_unique<TFrmAffichageMenu>(); });
BRV_GALERIE(TFrmStyleMenu, [] { return std::make_unique<TFrmStyleMenu>(); });
BRV_GALERIE_PAGES(TFrmOptions, "AdVOfficePager1", [] { return std::make_unique<TFrmOptions>(); });
BRV_GALERIE(TFrmSelNAF, [] { return std::make_unique<TFrmSelNAF>(); });
BRV_GALERIE_PAGES(TFrmParametrage, "AdvPrincipale", [] { return std::make_unique<TFrmParametrage>(); });
