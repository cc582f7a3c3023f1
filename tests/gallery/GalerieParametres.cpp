// The windows of the settings.
#include "gallery/Galerie.h"
#include "settings/ui/FAffichage.h"
#include "settings/ui/FStyleMenu.h"

BRV_GALERIE(TFrmAffichageMenu, [] { return std::make_unique<TFrmAffichageMenu>(); });
BRV_GALERIE(TFrmStyleMenu, [] { return std::make_unique<TFrmStyleMenu>(); });
