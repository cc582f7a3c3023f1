// The windows of the first-run set-up.
#include "gallery/Galerie.h"
#include "setup/ui/FCGU.h"
#include "setup/ui/FParamEcran1.h"
#include "setup/ui/FParamEcran7.h"

BRV_GALERIE_PAGES(TFrmParamEcran1, "PcPages", [] { return std::make_unique<TFrmParamEcran1>(); });
BRV_GALERIE(TFrmCGU, [] { return std::make_unique<TFrmCGU>(); });
BRV_GALERIE(TFrmParamEcran7, [] { return std::make_unique<TFrmParamEcran7>(); });
