// The windows of the clients.
#include "clients/core/MCodePostaux.h"
#include "clients/ui/FAjoutModCP.h"
#include "clients/ui/FCodePostaux.h"
#include "clients/ui/FSAPSelCommuneNaiss.h"
#include "clients/ui/FSAPSelPaysNaiss.h"
#include "common/core/QrSigma.h"
#include "gallery/Galerie.h"

BRV_GALERIE(TFrmSAPSelPaysNaiss, [] { return std::make_unique<TFrmSAPSelPaysNaiss>(); });
BRV_GALERIE(TFrmSAPSelCommuneNaiss, [] { return std::make_unique<TFrmSAPSelCommuneNaiss>(); });
BRV_GALERIE(TFrmCodePostaux, [] { return std::make_unique<TFrmCodePostaux>(); });
// A delivered pair as "Modifier" shows it.
BRV_GALERIE(TFrmAjoutModCP, [] {
    auto* md = new TMdCodePostaux;
    md->Filtrer({QStringLiteral("C.CODE_POSTAL = '42000'")});
    md->TblCodePostaux->Edit();
    auto frm = std::make_unique<TFrmAjoutModCP>(md);
    md->setParent(frm.get());
    return frm;
});
