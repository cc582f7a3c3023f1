// The windows of the social contributions' rate tables.
#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesCotisations.h"
#include "contributions/ui/FACCRE_2020.h"
#include "contributions/ui/FAccre.h"
#include "contributions/ui/FAjoutContFormPro.h"
#include "contributions/ui/FAjoutModACCRE.h"
#include "contributions/ui/FAjoutModAccre_2020.h"
#include "contributions/ui/FAjoutModRetraite.h"
#include "contributions/ui/FAjoutModSeuilsTVABS.h"
#include "contributions/ui/FContFormPro.h"
#include "contributions/ui/FDetailCalculRetraite.h"
#include "contributions/ui/FMessageInfoTVA.h"
#include "contributions/ui/FParamIK.h"
#include "contributions/ui/FRetraite.h"
#include "contributions/ui/FSeuilsTVA.h"
#include "contributions/ui/MAccre.h"
#include "contributions/ui/MAccre_2020.h"
#include "contributions/ui/MContFormPro.h"
#include "contributions/ui/MRetraite.h"
#include "contributions/ui/MSeuilsTVA.h"
#include "gallery/Galerie.h"
#include "settings/core/MParametrage.h"
#include "settings/core/TEntreprise.h"

namespace {

// The rate windows read and run their procedures through the central data module: made once,
// for the gallery's run.
void centrale() {
    if (MdBaseFactDev)
        return;
    MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
    // An ACRE aid started in the sample's year, for the dates of its periods.
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(QStringLiteral("UPDATE ENTREPRISE SET DATE_DEB_ACCRE = '2023-05-15'"));
    q.ExecSQL();
    ParamEnt->SetDtDebutAct(QDateTime(QDate(2023, 5, 15), QTime(0, 0), Qt::UTC));
}

// A dialog on the first row of its table put into edit (or a new row when there is none); the
// module dies with the dialog.
template <class Dialogue, class Module> std::unique_ptr<QWidget> surPremiereLigne(Module* md) {
    centrale();
    if constexpr (std::is_same_v<Module, TMdRetraite>)
        md->OuvrirActivite();
    else
        md->Rouvrir();
    md->FCreation = md->Vide();
    if (md->FCreation)
        md->Qr->Insert();
    else
        md->Qr->Edit();
    auto d = std::make_unique<Dialogue>(md);
    md->setParent(d.get());
    return d;
}

} // namespace

BRV_GALERIE(TFrmAccre, [] {
    centrale();
    return std::make_unique<TFrmAccre>();
});
BRV_GALERIE(TFrmACCRE_2020, [] {
    centrale();
    return std::make_unique<TFrmACCRE_2020>();
});
BRV_GALERIE(TFrmAjoutModACCRE, [] { return surPremiereLigne<TFrmAjoutModACCRE>(new TMdAccre); });
BRV_GALERIE(TFrmAjoutModAccre_2020,
            [] { return surPremiereLigne<TFrmAjoutModAccre_2020>(new TMdAccre_2020); });
BRV_GALERIE(TFrmSeuilsTVA, [] {
    centrale();
    return std::make_unique<TFrmSeuilsTVA>();
});
BRV_GALERIE(TFrmAjoutModSeuilsTVABS,
            [] { return surPremiereLigne<TFrmAjoutModSeuilsTVABS>(new TMdSeuilsTVA); });
BRV_GALERIE(TFrmMessageInfoTVA, [] { return std::make_unique<TFrmMessageInfoTVA>(); });
BRV_GALERIE(TFrmRetraite, [] {
    centrale();
    return std::make_unique<TFrmRetraite>();
});
BRV_GALERIE(TFrmAjoutModRetraite, [] { return surPremiereLigne<TFrmAjoutModRetraite>(new TMdRetraite); });
BRV_GALERIE(TFrmDetailCalculRetraite, [] {
    centrale();
    auto* md = new TMdRetraite;
    md->OuvrirActivite();
    auto d = std::make_unique<TFrmDetailCalculRetraite>(*md->Qr);
    md->setParent(d.get());
    return d;
});
BRV_GALERIE(TFrmContFormPro, [] {
    centrale();
    return std::make_unique<TFrmContFormPro>();
});
BRV_GALERIE(TFrmAjoutContFormPro, [] { return surPremiereLigne<TFrmAjoutContFormPro>(new TMdContFormPro); });
BRV_GALERIE(TFrmParamIK, [] {
    auto* md = new TMdParametrage;
    md->QrParamIK->Open();
    md->QrParamIK->Insert();
    auto d = std::make_unique<TFrmParamIK>(*md->QrParamIK, BaremeIK{});
    md->setParent(d.get());
    return d;
});
