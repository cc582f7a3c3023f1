// The windows of the catalogue.
#include "catalogue/core/MEcoPart.h"
#include "catalogue/core/MFamille.h"
#include "catalogue/core/MSousFamille.h"
#include "catalogue/core/MUnite.h"
#include "catalogue/ui/FAjoutModEcoPart.h"
#include "catalogue/ui/FAjoutModFamille.h"
#include "catalogue/ui/FAjoutModSousFamille.h"
#include "catalogue/ui/FAjoutModUnite.h"
#include "catalogue/ui/FEcoPart.h"
#include "catalogue/ui/FFamille.h"
#include "catalogue/ui/FNomFichierImage.h"
#include "catalogue/ui/FSAPSelCodeActivite.h"
#include "catalogue/ui/FSousFamille.h"
#include "catalogue/ui/FUnite.h"
#include "common/core/QrSigma.h"
#include "gallery/Galerie.h"

BRV_GALERIE(TFrmUnite, [] { return std::make_unique<TFrmUnite>(); });
BRV_GALERIE(TFrmFamille, [] { return std::make_unique<TFrmFamille>(); });
BRV_GALERIE(TFrmSousFamille, [] { return std::make_unique<TFrmSousFamille>(); });
BRV_GALERIE(TFrmNomFichierImage, [] { return std::make_unique<TFrmNomFichierImage>(); });
BRV_GALERIE(TFrmEcoPart, [] { return std::make_unique<TFrmEcoPart>(); });
BRV_GALERIE(TFrmSAPSelCodeActivite,
            [] { return std::make_unique<TFrmSAPSelCodeActivite>(false, QString()); });
// The editors in creation mode, on a module of their own.
BRV_GALERIE(TFrmAjoutModUnite, [] {
    auto* md = new TMdUnite;
    md->Ouvrir();
    md->Tbl->Insert();
    auto frm = std::make_unique<TFrmAjoutModUnite>(md, 1);
    md->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmAjoutModFamille, [] {
    auto* md = new TMdFamille;
    md->Ouvrir();
    md->Tbl->Insert();
    auto frm = std::make_unique<TFrmAjoutModFamille>(md, 1);
    md->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmAjoutModSousFamille, [] {
    auto* md = new TMdSousFamille;
    md->Ouvrir();
    md->Tbl->Insert();
    auto frm = std::make_unique<TFrmAjoutModSousFamille>(md, 1);
    md->setParent(frm.get());
    return frm;
});
BRV_GALERIE(TFrmAjoutModEcoPart, [] {
    auto* md = new TMdEcoPart;
    md->Ouvrir();
    md->Tbl->Insert();
    auto frm = std::make_unique<TFrmAjoutModEcoPart>(md);
    md->setParent(frm.get());
    return frm;
});
