/*
 * Lays out and issues two printed reports, the purchases book and the purchase statistics. Each
 * constructor builds the bands, leaving the labels that depend on the run empty, and remplir later
 * writes them from the values the constructor kept. The book can be printed from a filter through
 * ImprimerLivreAchats, while InstallerEtatsAchats registers the builders that make the PDF of
 * either report from a key and a set of values. Screen and PDF variants share one layout
 * constructor per report, told apart by flags.
 */
#include "purchases/ui/EtatAchat.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/Dataset.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "printing/ui/LivrePeriode.h"
#include "purchases/core/LivreAchats.h"
#include "settings/objects/TEntreprise.h"

#include <QBrush>
#include <memory>

namespace {
// Used by the group sums of the statistics; the part after the semicolon is the picture of
// negative sums. The other amounts use kFormatMontantDepense.
const QString kFormatSomme = QStringLiteral("### ### ##0.00;-### ### ##0.00");

QString eaDate(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
} // namespace

// The total comes before the initial amount and the end date before the start date. Each pair has
// a single type, so the compiler accepts swapped arguments and the report would print them in the
// wrong places.
TFrmEAchat::TFrmEAchat(QObject* owner, double total, double initial, bool noirEtBlanc, const QDate& fin,
                       const QDate& debut, TDataSet& livre)
    : TFrmEAchat(owner, total, initial, noirEtBlanc, fin, debut, livre, false) {}

// Same book with the pdf flag set, which the layout below answers with a smaller font.
TFrmEAchatsPDF::TFrmEAchatsPDF(QObject* owner, double total, double initial, bool noirEtBlanc,
                               const QDate& fin, const QDate& debut, TDataSet& livre)
    : TFrmEAchat(owner, total, initial, noirEtBlanc, fin, debut, livre, true) {}

// The layout shared by both variants. The label and shape names given here are the keys remplir
// uses to find them again, so a name changes in both places or in neither.
TFrmEAchat::TFrmEAchat(QObject* owner, double total, double initial, bool noirEtBlanc, const QDate& fin,
                       const QDate& debut, TDataSet& livre, bool pdf)
    : TFrmEListe(owner, QStringLiteral("QrAchats"), QStringLiteral("Livre des achats"), pdf, noirEtBlanc,
                 QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)),
      QrAchats(Etat()), FMontantTotal(total), FMontantInitial(initial), FDateDebut(debut), FDateFin(fin) {
    // Base font size of the book: 8 for the PDF, 9 otherwise. The totals line adds 1 to it, so it
    // follows the variant.
    const qreal texte = pdf ? 8 : 9;
    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("PageHeaderBand1"), 40);
    trait(h, QStringLiteral("QRShape1"), 8, 5, 9, 30);
    titre(h, QStringLiteral("QRLabel1"), QStringLiteral("Livre des achats"), 19, 5, 17);

    rpt::Band* c = bande(int(rpt::BandKind::ColumnHeader), QStringLiteral("ColumnHeaderBand1"), 62);
    libelle(c, QStringLiteral("QRLabel2"), QStringLiteral("Livre des dépenses"), 8, 2, 300, 18,
            police(11, true));
    libelle(c, QStringLiteral("QRLabel3"), QStringLiteral("Période sélectionnée du :"), 8, 20, 160, 16,
            police(texte));
    libelle(c, QStringLiteral("LblDateDebut"), {}, 170, 20, 80, 16, police(texte, true));
    libelle(c, QStringLiteral("QRLabel4"), QStringLiteral("au"), 254, 20, 20, 16, police(texte));
    libelle(c, QStringLiteral("LblDateFin"), {}, 276, 20, 80, 16, police(texte, true));
    // The bar behind the column titles spans 40 to 60 in height, and the titles, at 42 and 16
    // high, sit inside it. Its colour waits for remplir.
    forme(c, QStringLiteral("ShpBarre"), 8, 40, 1010, 20)->setPen(Qt::NoPen);
    const Qt::Alignment g = Qt::AlignLeft, m = Qt::AlignHCenter, d = Qt::AlignRight;
    // Each title repeats the left edge, width and alignment of its field in the detail band below,
    // for instance 764 and 110 for the amount. Moving a column means changing both. The last one
    // ends at 884 + 130 = 1014, inside the bar, which ends at 8 + 1010 = 1018.
    const struct {
        const char* nom;
        const char* texte;
        qreal gauche, largeur;
        Qt::Alignment a;
    } titres[] = {{"QRLabel5", "Date", 10, 80, m},          {"QRLabel6", "Réf. de la pièce", 96, 180, g},
                  {"QRLabel7", "Fournisseur", 282, 220, g}, {"QRLabel8", "Nature", 508, 250, g},
                  {"QRLabel9", "Montant", 764, 110, d},     {"QRLabel10", "Règlement", 884, 130, g}};
    for (const auto& t : titres)
        libelle(c, QString::fromLatin1(t.nom), QString::fromUtf8(t.texte), t.gauche, 42, t.largeur, 16,
                police(texte, true), t.a);

    rpt::Band* b = bande(int(rpt::BandKind::Detail), QStringLiteral("DetailBand1"), 18);
    const QFont f = police(texte);
    // This is a field picture, where mm is the month; the Qt formats elsewhere in the file need
    // MM, since mm means minutes there.
    donnee(b, QStringLiteral("QRDBText1"), QStringLiteral("AC_DATE"), 10, 1, 80, 16, f, m,
           QStringLiteral("dd/mm/yyyy"));
    donnee(b, QStringLiteral("QRDBText2"), QStringLiteral("AC_REF"), 96, 1, 180, 16, f, g);
    donnee(b, QStringLiteral("QRDBText3"), QStringLiteral("FOU_RAISOC"), 282, 1, 220, 16, f, g);
    donnee(b, QStringLiteral("QRDBText4"), QStringLiteral("AC_NATURE"), 508, 1, 250, 16, f, g);
    donnee(b, QStringLiteral("QRDBText5"), QStringLiteral("AC_MONTANT"), 764, 1, 110, 16, f, d,
           kFormatMontantDepense);
    donnee(b, QStringLiteral("QRDBText6"), QStringLiteral("LIBELLE"), 884, 1, 130, 16, f, g);

    rpt::Band* s = bande(int(rpt::BandKind::Summary), QStringLiteral("SummaryBand1"), 50);
    libelle(s, QStringLiteral("QRLabel11"), QStringLiteral("Montant initial sur la période"), 450, 6, 300, 18,
            police(texte, true), d);
    // Same left edge, width and right alignment as the amount column, so that both summary amounts
    // line up under it.
    libelle(s, QStringLiteral("LblMontantInit"), {}, 764, 6, 110, 18, police(texte, true), d);
    libelle(s, QStringLiteral("QRLabel12"), QStringLiteral("€"), 876, 6, 14, 18, police(texte, true));
    libelle(s, QStringLiteral("QRLabel13"), QStringLiteral("Total"), 450, 26, 300, 18,
            police(texte + 1, true), d);
    libelle(s, QStringLiteral("LblTotal"), {}, 764, 26, 110, 18, police(texte + 1, true), d);
    libelle(s, QStringLiteral("QRLabel14"), QStringLiteral("€"), 876, 26, 14, 18, police(texte + 1, true));
    pied(32, {9, 815, 856, 954, 984, 1002});
    lignes(livre);
}

// FMontantTotal is printed as received: it must already include the initial amount, unlike the
// statistics, whose remplir does the addition itself.
void TFrmEAchat::remplir() {
    L("LblDateDebut")->setText(eaDate(FDateDebut));
    L("LblDateFin")->setText(eaDate(FDateFin));
    L("LblMontantInit")->setText(core::formatFloat(kFormatMontantDepense, FMontantInitial));
    L("LblTotal")->setText(core::formatFloat(kFormatMontantDepense, FMontantTotal));
    // In black and white the bar turns white, so the titles stand on plain paper instead of grey.
    S("ShpBarre")->setBrush(QBrush(FNoirEtBlanc ? QColor(Qt::white) : QColor(0xE0, 0xE0, 0xE0)));
}

// The variant with a subtotal per EXERCICE. Here the initial amount comes before the sum, the
// reverse of the book's constructor.
TFrmEStatAchat::TFrmEStatAchat(QObject* owner, double initial, double somme, const QString& fournisseur,
                               const QString& type, TDataSet& stats, bool pdf)
    : TFrmEStatAchat(owner, initial, somme, fournisseur, type, stats, pdf, true) {}

// The same report without the EXERCICE header and footer; the type groups and their sums remain.
TFrmEStatAchat_2::TFrmEStatAchat_2(QObject* owner, double initial, double somme, const QString& fournisseur,
                                   const QString& type, TDataSet& stats, bool pdf)
    : TFrmEStatAchat(owner, initial, somme, fournisseur, type, stats, pdf, false) {}

// The layout shared by both variants; sousTotal decides whether the EXERCICE group exists. The
// statistics have no black and white form, so the base class always gets false for it.
TFrmEStatAchat::TFrmEStatAchat(QObject* owner, double initial, double somme, const QString& fournisseur,
                               const QString& type, TDataSet& stats, bool pdf, bool sousTotal)
    : TFrmEListe(owner, QStringLiteral("QrStatAchat"), QStringLiteral("Statistiques achats"), pdf, false,
                 QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)),
      QrStatAchat(Etat()), initial_(initial), somme_(somme), fournisseur_(fournisseur), type_(type) {
    const Qt::Alignment g = Qt::AlignLeft, d = Qt::AlignRight;
    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("PageHeaderBand1"), 24);
    libelle(h, QStringLiteral("LblEntreprise"), {}, 8, 2, 500, 18, police(10, true), g);

    rpt::Band* t = bande(int(rpt::BandKind::Title), QStringLiteral("TitleBand1"), 70);
    trait(t, QStringLiteral("QRShape1"), 8, 4, 9, 30);
    titre(t, QStringLiteral("QRLabel1"), QStringLiteral("Dépenses"), 19, 4, 17);
    libelle(t, QStringLiteral("QRLabel2"), QStringLiteral("Poste de dépenses"), 8, 40, 120, 14,
            police(9, true));
    libelle(t, QStringLiteral("LblPoste"), {}, 130, 40, 500, 14, police(9));
    libelle(t, QStringLiteral("QRLabel3"), QStringLiteral("Fournisseurs"), 8, 54, 120, 14, police(9, true));
    libelle(t, QStringLiteral("LblFournisseur"), {}, 130, 54, 500, 14, police(9));

    // The closures below copy this pointer and read the row that is current when they run, not
    // when the layout is built. The dataset must therefore outlive the report.
    TDataSet* ds = &stats;
    const auto texte = [ds](const char* c) { return ds->FieldByName(QString::fromLatin1(c)).AsString(); };
    const auto date = [ds](const char* c) {
        return ds->FieldByName(QString::fromLatin1(c))
            .AsDateTime()
            .date()
            .toString(QStringLiteral("dd/MM/yyyy"));
    };
    // Stays null without subtotals; the footer part further down tests it to know whether there is
    // a group to close.
    rpt::Band* ge = nullptr;
    if (sousTotal) {
        ge = bande(int(rpt::BandKind::GroupHeader), QStringLiteral("GrpExercice"), 22);
        // A group ends when its key changes from one row to the next, so the rows must arrive with
        // each EXERCICE in one block, and each type in one block within it.
        ge->setGroupKeyField(QStringLiteral("EXERCICE"));
        libelle(ge, QStringLiteral("QRLabel4"), QStringLiteral("Exercice"), 8, 4, 60, 16, police(10, true));
        auto* periode = donnee(ge, QStringLiteral("QRDBText1"), QStringLiteral("PERIODE_DU"), 70, 4, 300, 16,
                               police(10, true), g);
        // The field is bound to the start date alone; the handler replaces its text with the whole
        // period, start and end.
        periode->setOnPrint(
            [date](QString& s) { s = date("PERIODE_DU") + QStringLiteral(" - ") + date("PERIODE_AU"); });
    }
    rpt::Band* gt = bande(int(rpt::BandKind::GroupHeader), QStringLiteral("GrpType"), 40);
    // Without subtotals the rows stay by year first: a type's group comes once per year.
    gt->setGroupKey([ds] {
        // The separator keeps the two parts distinct: "1" with "23" gives "1|23" and "12" with "3"
        // gives "12|3", where plain joining would give "123" for both. Having EXERCICE in the key
        // also splits a type that ends one year and opens the next.
        return ds->FieldByName(QStringLiteral("EXERCICE")).AsString() + QLatin1Char('|') +
               ds->FieldByName(QStringLiteral("CODE_TYPE_DEP")).AsString();
    });
    auto* entete = donnee(gt, QStringLiteral("QRDBText2"), QStringLiteral("CODE_TYPE_DEP"), 16, 2, 500, 16,
                          police(9, true), g);
    entete->setOnPrint(
        [texte](QString& s) { s = texte("CODE_TYPE_DEP") + QStringLiteral(" - ") + texte("LIB_TYPE_DEP"); });
    const struct {
        const char* nom;
        const char* legende;
        qreal gauche, largeur;
        Qt::Alignment a;
    } colonnes[] = {{"QRLabel5", "Date", 16, 70, g},
                    {"QRLabel6", "Montant (€)", 90, 90, d},
                    {"QRLabel7", "Nature", 190, 300, g},
                    {"QRLabel8", "Fournisseur", 496, 230, g}};
    for (const auto& c : colonnes)
        libelle(gt, QString::fromLatin1(c.nom), QString::fromUtf8(c.legende), c.gauche, 22, c.largeur, 14,
                police(8, true), c.a);

    rpt::Band* b = bande(int(rpt::BandKind::Detail), QStringLiteral("DetailBand1"), 15);
    donnee(b, QStringLiteral("QRDBText3"), QStringLiteral("AC_DATE"), 16, 1, 70, 13, police(8), g,
           QStringLiteral("dd/mm/yyyy"));
    donnee(b, QStringLiteral("QRDBText4"), QStringLiteral("MONTANT"), 90, 1, 90, 13, police(8), d,
           kFormatMontantDepense);
    donnee(b, QStringLiteral("QRDBText5"), QStringLiteral("NATURE"), 190, 1, 300, 13, police(8), g);
    donnee(b, QStringLiteral("QRDBText6"), QStringLiteral("FOU_RAISOC"), 496, 1, 230, 13, police(8), g);

    rpt::Band* ft = bande(int(rpt::BandKind::GroupFooter), QStringLiteral("PiedType"), 22);
    // Ties the footer to its header, so that the sum placed in it covers one type within one
    // EXERCICE.
    gt->setFooter(ft);
    ft->setKeepTogether(true);
    auto* totalType = donnee(ft, QStringLiteral("QRDBText7"), QStringLiteral("CODE_TYPE_DEP"), 200, 3, 380,
                             16, police(9, true), d);
    totalType->setOnPrint([texte](QString& s) {
        s = QStringLiteral("TOTAL : ") + texte("CODE_TYPE_DEP") + QStringLiteral(" - ") +
            texte("LIB_TYPE_DEP");
    });
    // Adds up MONTANT over the rows of the group. It ends at 590 + 130 = 720, as do the EXERCICE
    // sum and the grand total, so the three amounts share a right edge.
    auto* sommeType = new rpt::Sum(ft, QStringLiteral("QRExpr2"), QStringLiteral("MONTANT"), kFormatSomme);
    sommeType->setFont(police(9, true));
    sommeType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sommeType->setGeometry(590, 3, 130, 16);
    // Only the variant with subtotals has this footer; its sum covers all the types of one
    // EXERCICE.
    if (ge) {
        rpt::Band* fe = bande(int(rpt::BandKind::GroupFooter), QStringLiteral("PiedExercice"), 26);
        ge->setFooter(fe);
        fe->setKeepTogether(true);
        auto* totalEx = donnee(fe, QStringLiteral("QRDBText8"), QStringLiteral("PERIODE_DU"), 100, 5, 480, 16,
                               police(10, true), d);
        totalEx->setOnPrint([date](QString& s) {
            s = QStringLiteral("TOTAL EXERCICE : ") + date("PERIODE_DU") + QStringLiteral(" - ") +
                date("PERIODE_AU");
        });
        auto* sommeEx = new rpt::Sum(fe, QStringLiteral("QRExpr3"), QStringLiteral("MONTANT"), kFormatSomme);
        sommeEx->setFont(police(10, true));
        sommeEx->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sommeEx->setGeometry(590, 5, 130, 16);
    }
    rpt::Band* s = bande(int(rpt::BandKind::Summary), QStringLiteral("SummaryBand1"), 30);
    libelle(s, QStringLiteral("QRLabel9"), QStringLiteral("TOTAL DEPENSES"), 300, 6, 280, 18,
            police(11, true), d);
    // The grand total is a plain label and not a Sum: remplir writes it from the amounts given to
    // the constructor, the initial one included, whereas the group sums add up the rows alone.
    libelle(s, QStringLiteral("LblTotal"), {}, 590, 6, 130, 18, police(11, true), d);
    pied(30, {9, 520, 560, 640, 670, 688});
    lignes(stats);
}

void TFrmEStatAchat::remplir() {
    // Without company settings the name is left blank and the report still prints.
    L("LblEntreprise")->setText(ParamEnt ? ParamEnt->EntRaisoc() : QString());
    L("LblPoste")->setText(type_);
    L("LblFournisseur")->setText(fournisseur_);
    // The initial amount is added here, so somme_ must come without it: 100.00 and 250.50 print
    // 350.50. Rounding to two decimals removes the binary residue of adding doubles.
    L("LblTotal")->setText(core::formatFloat(kFormatMontantDepense, arrondi(initial_ + somme_, 2)));
}

QString NomFichierLivreAchats(const QDate& debut, const QDate& fin) {
    return NomFichierLivrePeriode(QStringLiteral("Livre des achats"), debut, fin);
}

// Opens the book for the filter, works out its amounts and hands both to SortirLivrePeriode with a
// builder for the report. Returns false after a message when there is no row, otherwise what
// SortirLivrePeriode answers.
bool ImprimerLivreAchats(QWidget* parent, const FiltreDepenses& filtre) {
    TSQuery livre;
    PreparerLivreAchats(livre, filtre);
    livre.Open();
    // Only the rows count: a period with an initial amount but no expense row prints nothing.
    if (livre.IsEmpty()) {
        MessageDlgInfo(QStringLiteral("Aucun achat réalisé sur la période définie"));
        return false;
    }
    const double initial = MontantInitialDepenses(filtre.debut, filtre.fin, filtre.entite);
    // The initial amount goes into the total here, because the book prints the total it is given.
    // Rows of 250.50 and an initial 100.00 give 350.50.
    const double total = arrondi(SommeDepenses(livre) + initial, 2);
    // The builder receives the colour choice as its argument, so the report is made only once that
    // is known. It captures the local query and amounts by reference and must not be kept after
    // this function returns.
    return SortirLivrePeriode(parent, QStringLiteral("A"), livre, initial, total, filtre.debut, filtre.fin,
                              [&](bool noirEtBlanc) {
                                  return std::make_unique<TFrmEAchat>(nullptr, total, initial, noirEtBlanc,
                                                                      filtre.fin, filtre.debut, livre);
                              });
}

// Registers the PDF builders under their keys, "A" for the book and "SA1" for the statistics. It
// has to run before a PDF is requested under either key.
void InstallerEtatsAchats() {
    EnregistrerLivrePdf(QStringLiteral("A"), QStringLiteral("Livre des achats"),
                        [](QObject* owner, const TValeursEtat& v, bool nb, TDataSet& livre) {
                            // The values are passed in the constructor's order, total before
                            // initial and end before start; date() drops the time of day.
                            return std::make_unique<TFrmEAchatsPDF>(owner, v.MontantTotal, v.MontantInitial, nb,
                                                                    v.DateFin.date(), v.DateDebut.date(), livre);
                        });
    EnregistrerEtatPdf(
        QStringLiteral("SA1"),
        {NomFichierEtat::Fixe, [](const TValeursEtat&) { return QStringLiteral("Stats Achats.pdf"); },
         [](QObject* owner, const TValeursEtat& v, bool) {
             // The pointer form of any_cast gives null instead of throwing when Donnees holds
             // another type. That case, like a missing dataset, returns an empty result, which the
             // caller has to expect.
             const auto* p = std::any_cast<DonneesStatAchat>(&v.Donnees);
             if (!p || !p->stats)
                 return EditionConstruite{};
             // Held by the base type, since TFrmEStatAchat_2 derives from TFrmEStatAchat and
             // either one may be built.
             std::unique_ptr<TFrmEStatAchat> e;
             if (p->sousTotal)
                 e = std::make_unique<TFrmEStatAchat>(owner, v.MontantInitial, v.MontantTotal, p->fournisseur,
                                                      p->type, *p->stats, true);
             else
                 e = std::make_unique<TFrmEStatAchat_2>(owner, v.MontantInitial, v.MontantTotal,
                                                        p->fournisseur, p->type, *p->stats, true);
             // The report pointer is taken before the move: the braces are evaluated left to
             // right, and e may be empty once its ownership has passed to the result. The pointer
             // stays valid as long as the result keeps the form.
             rpt::Report* r = e->Etat();
             return EditionConstruite{std::move(e), r};
         }});
}
