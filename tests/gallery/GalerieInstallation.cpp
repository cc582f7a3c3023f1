// The windows of the first-run set-up, and the assistants of the settings' languages and trading
// entities.
#include "common/core/QrSigma.h"
#include "gallery/Galerie.h"
#include "settings/core/MParametrage.h"
#include "setup/ui/FCGU.h"
#include "setup/ui/FEntites.h"
#include "setup/ui/FLangueEtape1.h"
#include "setup/ui/FParamEcran1.h"
#include "setup/ui/FParamEcran7.h"

namespace {
// An assistant on a new row of a settings module of its own, which goes with it.
template <class Assistant> std::unique_ptr<QWidget> assistant(bool entites) {
    auto* md = new TMdParametrage;
    md->Ouvrir();
    (entites ? md->QrEntites : md->QrLanguage)->Append();
    auto f = std::make_unique<Assistant>(*md, true);
    md->setParent(f.get());
    return f;
}
} // namespace

BRV_GALERIE_PAGES(TFrmParamEcran1, "PcPages", [] { return std::make_unique<TFrmParamEcran1>(); });
BRV_GALERIE(TFrmCGU, [] { return std::make_unique<TFrmCGU>(); });
BRV_GALERIE(TFrmParamEcran7, [] { return std::make_unique<TFrmParamEcran7>(); });
BRV_GALERIE_PAGES(TFrmLangueEtape1, "PcPages", [] { return assistant<TFrmLangueEtape1>(false); });
BRV_GALERIE_PAGES(TFrmEntites, "PcPages", [] { return assistant<TFrmEntites>(true); });
