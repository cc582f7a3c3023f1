// The windows of the accounting periods and of the revenue book, and page 1 of the printed revenue
// and treasury books.
#include "books/core/LivreRecettes.h"
#include "books/core/MExercice.h"
#include "books/core/MRecette.h"
#include "books/core/MTreso.h"
#include "books/core/MTypeRecette.h"
#include "books/ui/EtatRecette.h"
#include "books/ui/EtatTreso.h"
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
#include "common/core/UPaiCom1.h"
#include "gallery/Galerie.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"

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

namespace {
// The current fiscal year of the sample.
std::pair<QDate, QDate> glExercice() {
    if (WDtDebEx.isValid() && WDtFinEx.isValid())
        return {WDtDebEx, WDtFinEx};
    return {QDate(2024, 1, 1), QDate(2024, 12, 31)};
}

// The year's revenue book by its printed layout or (Etat) its PDF twin, totals as the print
// computes them.
template <class Etat> QImage glLivreRecettes() {
    FiltreLivreRecettes filtre;
    std::tie(filtre.debut, filtre.fin) = glExercice();
    TSQuery livre;
    PreparerLivreRecettes(livre, filtre);
    livre.Open();
    const double initial = MontantInitialLivre(filtre.debut, filtre.fin, filtre.entite);
    Etat etat(nullptr, arrondi(SommeLivre(livre) + initial, 2), initial, false, filtre.debut, filtre.fin,
              livre);
    return PageEtatGalerie(*etat.QrRecette);
}

// The year's treasury of every account: its layout (T1), or the shared layout of the four books
// drawn as the book of every post without monthly subtotals (T2).
QImage glTreso(bool livre) {
    const auto [debut, fin] = glExercice();
    TMdTreso md;
    md.Construire(QStringLiteral("Tous"), debut, fin);
    std::unique_ptr<TFrmETresoLivre> etat;
    if (livre)
        etat = std::make_unique<TFrmETreso_2>(nullptr, false, debut, fin, md.TotalRecettes, md.TotalDepenses,
                                              *md.CdsTreso);
    else
        etat = std::make_unique<TFrmETreso>(nullptr, debut, fin, md.TotalRecettes, md.TotalDepenses,
                                            md.SoldeFinal(), false, *md.CdsTreso);
    return PageEtatGalerie(*etat->QrTreso);
}
} // namespace

BRV_GALERIE_IMAGE(EtatRecette, "TFrmERecette", glLivreRecettes<TFrmERecette>);
BRV_GALERIE_IMAGE(EtatRecettePDF, "TFrmERecettePDF", glLivreRecettes<TFrmERecettePDF>);
BRV_GALERIE_IMAGE(EtatTreso, "TFrmETreso", [] { return glTreso(false); });
BRV_GALERIE_IMAGE(EtatTresoLivre, "TFrmETresoLivre", [] { return glTreso(true); });
