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

// Registers the pictures of the accounting books: windows built as widgets, and printed reports
// reduced to the image of their first page by PageEtatGalerie or PagePdfGalerie. The revenue book,
// the treasury books and the treasury graph are computed from the sample database over the current
// fiscal year, held in WDtDebEx and WDtFinEx. The results, rankings, monthly turnover and
// statistics are drawn from figures written here, so their totals have to agree with their lines.
// Entry dialogs follow one pattern: create the data module, hand it to the dialog, make it the
// dialog's child, open it, then start a row.
BRV_GALERIE(TFrmExercices, [] { return std::make_unique<TFrmExercices>(); });
BRV_GALERIE(TFrmSelExercice, [] { return std::make_unique<TFrmSelExercice>(); });
// The sample's period as "Modifier" shows it, its contributions calculated by month.
BRV_GALERIE(TFrmAjoutModEx, [] {
    auto* md = new TMdExercice;
    auto frm = std::make_unique<TFrmAjoutModEx>(md);
    // The lambda returns only the dialog, so the module becomes its child and is deleted with it.
    // The same step is found in the other entry dialogs below.
    md->setParent(frm.get());
    md->QrExercice->Open();
    // A field can be set only once the row is in edit mode, hence Open, Edit, then the value.
    // Nothing is posted here, so the change stays in the pending row.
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
    // The table has to be open before a row can be inserted. The new row is left pending, as it is
    // while a user fills in the dialog.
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
    // The book is loaded for the current fiscal year, with the filter's other criteria at their
    // defaults, before the blank receipt is inserted into it.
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
// A result with a few posts on each side; the window's with a sundry gain (listed, not counted)
// and a loss (counted).
TResultat galLignesResultat(bool fenetre = false) {
    // Lines and totals are entered separately, so a change to one calls for a change to the other.
    // The flag adds the two sundry lines between the initial turnover and the receipts; the
    // printed reports do without them.
    TResultat r;
    r.recettes.append(LigneResultat{QStringLiteral("C.A. initial"), 1200});
    if (fenetre) {
        r.recettes.append(LigneResultat{QStringLiteral("GAINSDIV - Gains divers"), 12.4});
        r.recettes.append(LigneResultat{QStringLiteral("PERTE - Perte"), -3.5});
    }
    r.recettes.append(LigneResultat{QStringLiteral("RECETTE - Recette"), 18450.5});
    r.depenses.append(LigneResultat{QStringLiteral("FOURNIT - Fournitures"), 2310.2});
    r.depenses.append(LigneResultat{QStringLiteral("CHRGES SOC"), 4120});
    // Without the sundry lines, 1200 + 18450.5 = 19650.5. With them only the loss counts, 19650.5
    // - 3.5 = 19647, and the gain of 12.4 is listed but left out. The expenses are 2310.2 + 4120 =
    // 6430.2 in both cases.
    r.totalRecettes = fenetre ? 19647 : 19650.5;
    r.totalDepenses = 6430.2;
    return r;
}
// The printed result or (Etat) its PDF twin.
template <class Etat> QImage galEdtResultat() {
    Etat e(nullptr, galLignesResultat(), QDate(2024, 1, 1), QDate(2024, 12, 31), false);
    return PageEtatGalerie(*e.QrResultat);
}
} // namespace
BRV_GALERIE(TFrmResultat, [] {
    return std::make_unique<TFrmResultat>(galLignesResultat(true), QDate(2024, 1, 1), QDate(2024, 12, 31));
});
BRV_GALERIE_IMAGE(EtatEdtResultat, "TFrmEdtResultat", galEdtResultat<TFrmEdtResultat>);
BRV_GALERIE_IMAGE(EtatEdtResultatPDF, "TFrmEdtResultatPDF", galEdtResultat<TFrmEdtResultatPDF>);

namespace {
// The current fiscal year of the sample.
std::pair<QDate, QDate> glExercice() {
    // Both ends must be valid; if either is missing, the whole of 2024 is used rather than a
    // half-known period.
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
    // The query is prepared from the filter, then opened, and only then can SommeLivre add up its
    // rows. It is declared before the layout, so it is still there when the layout goes.
    PreparerLivreRecettes(livre, filtre);
    livre.Open();
    // Takes the same dates and entity as the book, so that the initial amount covers the same
    // scope as the rows it is added to.
    const double initial = MontantInitialLivre(filtre.debut, filtre.fin, filtre.entite);
    // The total is the sum of the rows plus the initial amount, rounded to two decimals after the
    // addition; the initial amount is also passed on its own.
    Etat etat(nullptr, arrondi(SommeLivre(livre) + initial, 2), initial, false, filtre.debut, filtre.fin,
              livre);
    return PageEtatGalerie(*etat.QrRecette);
}

// The year's treasury of every account under one of its layouts, made by faire.
template <class F> QImage glTreso(F faire) {
    const auto [debut, fin] = glExercice();
    TMdTreso md;
    md.Construire(QStringLiteral("Tous"), debut, fin);
    // Every layout made by faire has to derive from TFrmETresoLivre, whose QrTreso is the report
    // drawn below. The layout is declared after md and so is destroyed first, as it is built on
    // md's CdsTreso. Construire must have run already, since faire reads the totals it leaves in
    // md.
    const std::unique_ptr<TFrmETresoLivre> etat = faire(md, debut, fin);
    return PageEtatGalerie(*etat->QrTreso);
}
// T1 and its PDF twin.
template <class Etat> QImage glTresoT1() {
    return glTreso([](TMdTreso& md, const QDate& debut, const QDate& fin) {
        // T1 alone receives the final balance, and its flag comes after the amounts, whereas T2,
        // T3 and T4 take theirs right after the parent.
        return std::make_unique<Etat>(nullptr, debut, fin, md.TotalRecettes, md.TotalDepenses,
                                      md.SoldeFinal(), false, *md.CdsTreso);
    });
}
// The book of every post (T2), the shared layout of the four books drawn through it.
QImage glTresoT2() {
    return glTreso([](TMdTreso& md, const QDate& debut, const QDate& fin) {
        return std::make_unique<TFrmETreso_2>(nullptr, false, debut, fin, md.TotalRecettes, md.TotalDepenses,
                                              *md.CdsTreso);
    });
}
// The book of one post, with (T3) or without (T4) its monthly subtotals.
template <class Etat> QImage glTresoCompte() {
    return glTreso([](TMdTreso& md, const QDate& debut, const QDate& fin) {
        // The code and label of the account are only handed to the layout. glTreso has already
        // built the rows for "Tous", so they do not narrow what was loaded.
        return std::make_unique<Etat>(nullptr, false, debut, fin, md.TotalRecettes, md.TotalDepenses,
                                      QStringLiteral("BANQUE"), QStringLiteral("Compte courant"),
                                      *md.CdsTreso);
    });
}
} // namespace

BRV_GALERIE_IMAGE(EtatRecette, "TFrmERecette", glLivreRecettes<TFrmERecette>);
BRV_GALERIE_IMAGE(EtatRecettePDF, "TFrmERecettePDF", glLivreRecettes<TFrmERecettePDF>);
BRV_GALERIE_IMAGE(EtatTreso, "TFrmETreso", glTresoT1<TFrmETreso>);
BRV_GALERIE_IMAGE(EtatTresoPDF, "TFrmETresoPDF", glTresoT1<TFrmETresoPDF>);
BRV_GALERIE_IMAGE(EtatTresoLivre, "TFrmETresoLivre", glTresoT2);
BRV_GALERIE_IMAGE(EtatTreso3, "TFrmETreso_3", glTresoCompte<TFrmETreso_3>);
BRV_GALERIE_IMAGE(EtatTreso4, "TFrmETreso_4", glTresoCompte<TFrmETreso_4>);

// The turnover rankings and the cashed turnover by month.
#include "books/ui/FChiffreAffaires.h"
#include "books/ui/FResultatCA.h"
#include "platform/report/Report.h"

BRV_GALERIE(TFrmSelCAClient, [] { return std::make_unique<TFrmSelCAClient>(); });
BRV_GALERIE(TFrmSelCAModPai, [] { return std::make_unique<TFrmSelCAModPai>(); });
BRV_GALERIE(TFrmSelCAArticle, [] { return std::make_unique<TFrmSelCAArticle>(2); });
BRV_GALERIE(TFrmSelectionCA, [] { return std::make_unique<TFrmSelectionCA>(); });
namespace {
std::unique_ptr<TFrmResultatCA> galResultatCA() {
    QList<CAMois> mois;
    // The third amount of each month is the sum of the first two, as in 1840 + 2310 = 4150 or -120
    // + 2875 = 2755. The rows also show a zero on either side, a negative month and a change of
    // year.
    mois << CAMois{QStringLiteral("11/2023"), 1840, 2310, 4150}
         << CAMois{QStringLiteral("12/2023"), 0, 1205, 1205} << CAMois{QStringLiteral("01/2024"), 960, 0, 960}
         << CAMois{QStringLiteral("02/2024"), -120, 2875, 2755};
    // The period starts on 15 November and ends on 10 February, so the first and last of the four
    // months are only partly covered.
    return std::make_unique<TFrmResultatCA>(mois, QDate(2023, 11, 15), QDate(2024, 2, 10));
}
} // namespace
BRV_GALERIE(TFrmResultatCA, [] { return galResultatCA(); });
namespace {
ClassementCA galClassement(bool familles) {
    ClassementCA c;
    // Adds one line to c and its amount to the total. The subfamily text is used only when ranking
    // by family; for the other rankings it is ignored and both family fields stay empty.
    const auto ligne = [&c, familles](const char* libelle, const char* sous, double m, double q,
                                      const char* t) {
        LigneCA l;
        l.libelle = QString::fromUtf8(libelle);
        if (familles) {
            l.famille = l.libelle;
            l.sousFamille = QString::fromUtf8(sous);
        }
        l.montant = m;
        l.qte = q;
        l.typeArt = QString::fromLatin1(t);
        l.nombre = int(q);
        c.lignes << l;
        c.total += m;
    };
    ligne(familles ? "BOIS - Bois massif" : "C0001 - Menuiserie Léa Martin", "CHENE - Chêne", 12450.5, 14,
          "Biens");
    ligne(familles ? "POSE - Pose et finitions" : "C0002 - L'Atelier du Parquet", "PARQ - Parquets", 8320, 9,
          "Services");
    // The line with nothing filled in: as a client, " - " is what a "code - name" label leaves
    // when both parts are empty.
    ligne(familles ? "Non renseignée" : " - ", "Non renseignée", 615.25, 2, "Services");
    // The shares need the finished total, so they take a second pass once all three lines are in.
    // The total is 12450.5 + 8320 + 615.25 = 21385.75, of which the first line is about 58.2 %.
    for (LigneCA& l : c.lignes)
        l.pourcentage = PartDuTotal(l.montant, c.total);
    return c;
}
} // namespace
static QImage galCAClient() {
    // The period reaches the ranking reports as text already formatted, not as dates. The report
    // stays in a local until its page has been drawn.
    TFrmECAClientPDF e(nullptr, false, galClassement(false), QStringLiteral("01/01/2024"),
                       QStringLiteral("31/12/2024"));
    return PagePdfGalerie(e.Etat()->prepare());
}
BRV_GALERIE_IMAGE(EtatCAClient, "TFrmECAClient", galCAClient);
// The rankings' shared layout, drawn as the clients' ranking.
BRV_GALERIE_IMAGE(EtatCA, "TFrmECA", galCAClient);
BRV_GALERIE_IMAGE(EtatCAModPai, "TFrmECAModPai", [] {
    // Reuses the clients' amounts and shares and replaces only the labels. The indexes 0 to 2 rely
    // on galClassement giving at least three lines.
    ClassementCA c = galClassement(false);
    c.lignes[0].libelle = QStringLiteral("CHQ - Chèque");
    c.lignes[1].libelle = QStringLiteral("VIR - Virement bancaire");
    c.lignes[2].libelle = QStringLiteral("ESP - Espèces");
    TFrmECAModPaiPDF e(nullptr, false, c, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
    return PagePdfGalerie(e.Etat()->prepare());
});
BRV_GALERIE_IMAGE(EtatCAArticle, "TFrmECAArticle", [] {
    // Passing true gives the family labels and fills in the family and subfamily of each line,
    // which the other two rankings leave blank.
    TFrmECAArticlePDF e(nullptr, false, galClassement(true), QStringLiteral("01/01/2024"),
                        QStringLiteral("31/12/2024"), 2);
    return PagePdfGalerie(e.Etat()->prepare());
});

// The initial turnover and expenses.
#include "books/core/MInitCA.h"
#include "books/ui/FInitCA.h"

BRV_GALERIE(TFrmInitCA, [] { return std::make_unique<TFrmInitCA>(); });
BRV_GALERIE(TFrmInitCADep, [] { return std::make_unique<TFrmInitCADep>(); });
BRV_GALERIE(TFrmInitCAEnt, [] { return std::make_unique<TFrmInitCAEnt>(); });
BRV_GALERIE(TFrmInitCADepEnt, [] { return std::make_unique<TFrmInitCADepEnt>(); });
namespace {
// A new entity row as "Créer" shows it.
template <class Dialogue> std::unique_ptr<QWidget> galSaisieInitCA() {
    // Both entity dialogs work on this one module type, so the template changes only the window.
    // As above, the module is opened before the blank row is inserted, and the row is not posted.
    auto* md = new TMdInitCAEnt;
    auto frm = std::make_unique<Dialogue>(*md, true);
    md->setParent(frm.get());
    md->Ouvrir();
    md->QrInitCA->Insert();
    return frm;
}
} // namespace
BRV_GALERIE(TFrmAjoutModInitCAEnt, [] { return galSaisieInitCA<TFrmAjoutModInitCAEnt>(); });
// The entry shared by the four initial-amount screens, drawn as the entity row's.
BRV_GALERIE(TFrmSaisieInitCA, [] { return galSaisieInitCA<TFrmAjoutModInitCAEnt>(); });
BRV_GALERIE(TFrmAjoutModInitCADepEnt, [] { return galSaisieInitCA<TFrmAjoutModInitCADepEnt>(); });

// The revenue statistics.
#include "books/ui/FStatRecette.h"

BRV_GALERIE(TFrmStatRecette, [] { return std::make_unique<TFrmStatRecette>(); });
namespace {
StatRecette galStat() {
    StatRecette s;
    // Adds one receipt to s and its amount to the total, so a new line needs no other change. The
    // five lines give 1250 + 830.4 + 300 - 120 + 2140.5 = 4400.9, the credit note being entered as
    // a negative amount.
    const auto ligne = [&s](int ex, const char* type, const char* lib, const QDate& d, double m,
                            const char* nature, const char* client) {
        LigneStatRecette l;
        l.exercice = ex;
        l.codeType = QString::fromUtf8(type);
        l.libelleType = QString::fromUtf8(lib);
        l.date = d;
        l.montant = m;
        l.nature = QString::fromUtf8(nature);
        l.cliRaisoc = QString::fromUtf8(client);
        // The period is derived from the exercise number: 1 gives 2022 + 1, so 1 January to 31
        // December 2023, and 2 gives 2024. A line's date should fall in the year of its number.
        l.periodeDu = QDate(2022 + ex, 1, 1);
        l.periodeAu = QDate(2022 + ex, 12, 31);
        s.lignes << l;
        s.total += m;
    };
    ligne(1, "RECETTE", "Recette", QDate(2023, 3, 2), 1250, "Règlement facture FA-2023-00012",
          "Menuiserie Léa Martin");
    ligne(1, "RECETTE", "Recette", QDate(2023, 5, 17), 830.4, "Règlement facture FA-2023-00019",
          "L'Atelier du Parquet");
    ligne(1, "CONSEIL", "Conseil", QDate(2023, 6, 1), 300, "Diagnostic chantier", "Non précisé");
    ligne(2, "AVOIR", "Avoir", QDate(2024, 1, 15), -120, "Avoir du règlement N° 4 - Avoir N°AV-2024-00001",
          "L'Atelier du Parquet");
    ligne(2, "RECETTE", "Recette", QDate(2024, 2, 3), 2140.5, "Règlement facture FA-2024-00003",
          "Menuiserie Léa Martin");
    // Kept apart from the total, which stays at 4400.9 without it.
    s.initial = 600;
    return s;
}
} // namespace
BRV_GALERIE_IMAGE(EtatStatRecette, "TFrmEStatRecette", [] {
    TFrmEStatRecettePDF e(nullptr, galStat(), QStringLiteral(": Tous"), QStringLiteral(": Tous"), false);
    return PagePdfGalerie(e.Etat()->prepare());
});
BRV_GALERIE_IMAGE(EtatStatRecette2, "TFrmEStatRecette_2", [] {
    // The same figures and filter labels as the entry above, so the two pictures differ only by
    // their layout.
    TFrmEStatRecette_2PDF e(nullptr, galStat(), QStringLiteral(": Tous"), QStringLiteral(": Tous"), false);
    return PagePdfGalerie(e.Etat()->prepare());
});

// The treasury graph of every post over the sample's fiscal year.
#include "books/core/MTreso.h"
#include "books/ui/FTresoGraph.h"

BRV_GALERIE(TFrmTreso_Graph, [] {
    TMdTreso md;
    // Uses the two dates as they stand, without glExercice's fallback to 2024, so the sample's
    // fiscal year must be set before this entry runs. The module is needed only while the graph is
    // computed and goes when the lambda returns.
    const GraphTreso g = ConstruireGraphTreso(md, QStringLiteral("Tous"), WDtDebEx, WDtFinEx);
    return std::make_unique<TFrmTreso_Graph>(g, WDtDebEx, WDtFinEx, QStringLiteral("Tous"));
});

#include "books/ui/FClotureExercice.h"

// The closing half done: the invoices written, the deposits under way, the expense book greyed.
BRV_GALERIE(TFrmAttenteCloture, [] {
    auto frm = std::make_unique<TFrmAttenteCloture>();
    for (EtapeCloture e : {EtapeCloture::AvoirsAcomptes, EtapeCloture::Achats})
        frm->Preparer(e, true);
    // The invoices are brought to 100 and then marked as finished. The deposits stop at 40 with no
    // call to Terminee, which leaves them under way in the picture.
    frm->Progression(EtapeCloture::Factures, 100);
    frm->Terminee(EtapeCloture::Factures);
    frm->Progression(EtapeCloture::Acomptes, 40);
    return frm;
});
BRV_GALERIE(TFrmMessageClotureValidation, [] { return std::make_unique<TFrmMessageClotureValidation>(); });
