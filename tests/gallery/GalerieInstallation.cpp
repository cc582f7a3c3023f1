// The windows of the first-run set-up, and the assistants of the settings' languages and trading
// entities.
#include "common/core/QrSigma.h"
#include "gallery/Galerie.h"
#include "settings/core/MParametrage.h"
#include "setup/core/MParamEdt.h"
#include "setup/ui/FCGU.h"
#include "setup/ui/FEntites.h"
#include "setup/ui/FLangueEtape1.h"
#include "setup/ui/FParamEcran1.h"
#include "setup/ui/FParamEcran7.h"
#include "setup/ui/FParamEdt.h"
#include "setup/ui/FParamEdtCadre.h"
#include "setup/ui/FParamEdtElement.h"
#include "setup/ui/FParamEdtImage.h"
#include "setup/ui/FPolice.h"
#include "setup/ui/FStyle.h"

#include <QComboBox>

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

// The header designer and its dialogs.
namespace {
ElementEntete ElementExemple() {
    ElementEntete e = LireElementPolice(SectionsEntete::Entreprise);
    e.Top = 30;
    e.Left = 160;
    e.Libelle = QStringLiteral("Tél. :");
    return e;
}
template <class Dialogue, class Valeurs> std::unique_ptr<QWidget> Dialogue_(const Valeurs& v) {
    auto d = std::make_unique<Dialogue>();
    d->Donner(v);
    return d;
}
} // namespace

BRV_GALERIE_PAGES(TFrmParamEdt, "AdvPrincipale", [] {
    auto md = std::make_unique<TMdParamEdt>();
    auto frm = std::make_unique<TFrmParamEdt>(*md);
    md.release()->setParent(frm.get());
    // An element chosen: the page shows its values beside the preview.
    frm->findChild<QComboBox*>(QStringLiteral("CbxSelection"))->setCurrentIndex(3);
    return frm;
});
BRV_GALERIE(TFrmParamEdtElement, [] { return Dialogue_<TFrmParamEdtElement>(ElementExemple()); });
BRV_GALERIE(TFrmParamEdtElementTFPMS, [] { return Dialogue_<TFrmParamEdtElementTFPMS>(ElementExemple()); });
BRV_GALERIE(TFrmParamEdtImgVert, [] { return Dialogue_<TFrmParamEdtImgVert>(LireImageVerticale()); });
BRV_GALERIE(TFrmParamEdtLogoEnt, [] { return Dialogue_<TFrmParamEdtLogoEnt>(LireLogo()); });
// The picture settings' shared dialog, drawn as the company logo's.
BRV_GALERIE(TFrmParamEdtImage, [] { return Dialogue_<TFrmParamEdtLogoEnt>(LireLogo()); });
BRV_GALERIE(TFrmParamEdtCadre, [] { return Dialogue_<TFrmParamEdtCadre>(LireTableauReference()); });
BRV_GALERIE(TFrmParamEdtAdrClient, [] {
    StyleCadre c = LireTableauReference().Entete;
    c.Top = 60;
    c.Left = 430;
    c.Width = 330;
    c.Height = 100;
    return Dialogue_<TFrmParamEdtAdrClient>(c);
});
BRV_GALERIE(TFrmPolice, [] { return Dialogue_<TFrmPolice>(LireTableauReference().Entete); });
BRV_GALERIE(TFrmStyle, [] {
    StyleCadre s = LireTableauReference().Entete;
    s.Trame = int(TrameCadre::Croix);
    s.CouleurTrame = 0xC0C0C0;
    s.Bordure = int(BordureCadre::Continue);
    return Dialogue_<TFrmStyle>(s);
});
