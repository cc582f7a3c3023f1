/*
 * Lists articles with their tariff and prices, one detail row per record of the dataset received.
 * One protected constructor builds the page for both the printed layout and its PDF twin, and the
 * pdf flag only goes on to the base. Article and tariff fields are read from the same record, so
 * the caller's dataset must already join them. Unlike the article card, nothing is recomputed
 * before printing in this code.
 */
#include "printing/ui/FEArticles_Tous.h"

#include "platform/report/Report.h"

TFrmEArticles_Tous::TFrmEArticles_Tous(QObject* owner, bool noirEtBlanc, TDataSet& articles)
    : TFrmEArticles_Tous(owner, noirEtBlanc, articles, false) {}

TFrmEArticles_TousPDF::TFrmEArticles_TousPDF(QObject* owner, bool noirEtBlanc, TDataSet& articles)
    : TFrmEArticles_Tous(owner, noirEtBlanc, articles, true) {}

// QrEArticles is set from Etat() once the base has been built, and points to the base's report.
TFrmEArticles_Tous::TFrmEArticles_Tous(QObject* owner, bool noirEtBlanc, TDataSet& articles, bool pdf)
    : TFrmEListe(owner, QStringLiteral("QrEArticles"), QStringLiteral("Articles"), pdf, noirEtBlanc,
                 QPageLayout::Landscape),
      QrEArticles(Etat()) {
    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("Header"), 48);
    trait(h, QStringLiteral("QRShape1"), 8, 7, 9, 30);
    titre(h, QStringLiteral("QRLabel1"), QStringLiteral("LISTE DES ARTICLES/PRESTATIONS"), 23, 7, 17);
    const Qt::Alignment c = Qt::AlignHCenter, d = Qt::AlignRight;
    // Captions and detail controls share left and width, 133 and 340 for the label, so a column is
    // resized in both.
    bandeColonnes(QStringLiteral("QrColumnHeader"), 25, 4, true,
                  {{"QRLabel2", "Référence", 8, 119, c},
                   {"QRLabel3", "Libellé", 133, 340, c},
                   {"QRLabel4", "Tarif", 479, 170, c},
                   {"QRLabel5", "Prix Achat", 655, 82, c},
                   {"QRLabel6", "Marge (%)", 743, 78, c},
                   {"QRLabel7", "Prix brut", 824, 90, c},
                   {"QRLabel8", "Cotis.", 920, 69, c},
                   {"QRLabel9", "Prix net", 994, 62, c}});
    rpt::Band* b = bande(int(rpt::BandKind::Detail), QStringLiteral("QrBandDetail"), 22);
    const QFont f = police(8);
    // Also used for the margin, a percentage, which therefore prints with two decimals like the
    // prices.
    const QString montant = QStringLiteral("### ##0.00;-### ##0.00;0.00");
    donnee(b, QStringLiteral("QRDBText1"), QStringLiteral("ART_CODE"), 8, 3, 119, 16, f);
    donnee(b, QStringLiteral("QRDBText2"), QStringLiteral("ART_LIBCOURT"), 133, 3, 340, 16, f);
    donnee(b, QStringLiteral("QRDBText3"), QStringLiteral("ART_TAR_LIB"), 479, 3, 170, 16, f);
    donnee(b, QStringLiteral("QRDBText4"), QStringLiteral("ART_PRIX_ACHAT"), 655, 3, 82, 16, f, d, montant);
    donnee(b, QStringLiteral("QRDBText5"), QStringLiteral("ART_MARGE_BRUT"), 743, 3, 78, 16, f, d, montant);
    donnee(b, QStringLiteral("QRDBText6"), QStringLiteral("ART_PRIX_BRUT"), 824, 3, 90, 16, f, d, montant);
    donnee(b, QStringLiteral("QRDBText7"), QStringLiteral("MNT_CHARGES"), 920, 3, 69, 16, f, d, montant);
    donnee(b, QStringLiteral("QRDBText8"), QStringLiteral("ART_PRIX_VENTE"), 994, 3, 62, 16, f, d, montant);
    pied(32, {9, 835, 876, 984, 1014, 1032});
    // Comes after the bands and their bindings, and makes the caller's dataset the source of the
    // rows.
    lignes(articles);
}
