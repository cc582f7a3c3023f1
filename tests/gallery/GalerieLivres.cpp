// The windows of the accounting periods and of the revenue book.
#include "books/core/MExercice.h"
#include "books/core/MRecette.h"
#include "books/core/MTypeRecette.h"
#include "books/ui/FAjoutModEx.h"
#include "books/ui/FAjoutModRec.h"
#include "books/ui/FAjoutModTypRec.h"
#include "books/ui/FExercices.h"
#include "books/ui/FRecette.h"
#include "books/ui/FResultat.h"
#include "books/ui/FSelExercice.h"
#include "books/ui/FSelectionDate.h"
#include "books/ui/FSelectionTreso.h"
#include "books/ui/FTypeRecette.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "gallery/Galerie.h"

BRV_GALERIE(TFrmExercices, [] { return std::make_unique<TFrmExercices>(); });
BRV_GALERIE(TFrmSelExercice, [] { return std::make_unique<TFrmSelExercice>(); });
// The sample's period as "Modifier" shows it, its contributions calculated by month.
BRV_GALERIE(TFrmAjoutModEx, [] {
    auto* md = new TMdExercice;
    auto frm = std::make_unique<TFrmAjoutModEx>(md);
    md->setParent(frm.get());
    md->QrExercice->Open();
    md->QrExercice->Edit();
    md->QrExercice->FieldByName(QStringLiteral("PER_CALC")).SetAsString(QStringLiteral("M"));
    return frm;
});

BRV_GALERIE(TFrmTypeRecette, [] { return std::make_unique<TFrmTypeRecette>(); });
// A new type as "Créer" shows it.
BRV_GALERIE(TFrmAjoutModTypRec, [] {
    auto* md = new TMdTypeRecette;
    auto frm = std::make_unique<TFrmAjoutModTypRec>(*md, true);
    md->setParent(frm.get());
    md->Ouvrir();
    md->Tbl->Insert();
    return frm;
});

BRV_GALERIE(TFrmRecette, [] { return std::make_unique<TFrmRecette>(); });
BRV_GALERIE(TFrmSelectionDate, [] { return std::make_unique<TFrmSelectionDate>(); });
// A new receipt as "Créer" shows it.
BRV_GALERIE(TFrmAjoutModRec, [] {
    auto* md = new TMdRecette;
    auto frm = std::make_unique<TFrmAjoutModRec>(*md, true);
    md->setParent(frm.get());
    FiltreLivreRecettes f;
    f.debut = WDtDebEx;
    f.fin = WDtFinEx;
    md->Charger(f);
    md->TblRecette->Insert();
    return frm;
});
BRV_GALERIE(TFrmSelectionTreso, [] { return std::make_unique<TFrmSelectionTreso>(); });
BRV_GALERIE(TFrmSelectionRes, [] { return std::make_unique<TFrmSelectionRes>(); });
BRV_GALERIE(TFrmSelEdtResultat, [] { return std::make_unique<TFrmSelEdtResultat>(); });
namespace {
// A result with a few posts on each side.
std::unique_ptr<TFrmResultat> galResultat() {
    TResultat r;
    r.recettes.append(LigneResultat{QStringLiteral("C.A. initial"), 1200});
    r.recettes.append(LigneResultat{QStringLiteral("RECETTE - Recette"), 18450.5});
    r.depenses.append(LigneResultat{QStringLiteral("FOURNIT - Fournitures"), 2310.2});
    r.depenses.append(LigneResultat{QStringLiteral("CHRGES SOC"), 4120});
    r.totalRecettes = 19650.5;
    r.totalDepenses = 6430.2;
    return std::make_unique<TFrmResultat>(r, QDate(2024, 1, 1), QDate(2024, 12, 31));
}
} // namespace
BRV_GALERIE(TFrmResultat, [] { return galResultat(); });
