/*
 * Builds the stock alert report in one protected constructor, which the print layout and its PDF
 * twin both reach with their own pdf flag. It lays the title, the column captions, the detail row
 * and the footer, then attaches the caller's dataset, whose records become the rows. The dataset
 * must supply every field named in the detail band.
 */
#include "printing/ui/FEAlerteStock.h"

#include "platform/report/Report.h"

TFrmEAlerteStock::TFrmEAlerteStock(QObject* owner, bool noirEtBlanc, TDataSet& articles)
    : TFrmEAlerteStock(owner, noirEtBlanc, articles, false) {}

TFrmEAlerteStockPDF::TFrmEAlerteStockPDF(QObject* owner, bool noirEtBlanc, TDataSet& articles)
    : TFrmEAlerteStock(owner, noirEtBlanc, articles, true) {}

TFrmEAlerteStock::TFrmEAlerteStock(QObject* owner, bool noirEtBlanc, TDataSet& articles, bool pdf)
    : TFrmEListe(owner, QStringLiteral("QrEStock"), QStringLiteral("Alertes Stock"), pdf, noirEtBlanc,
                 QPageLayout::Landscape),
      QrEStock(Etat()) {
    rpt::Band* entete = bande(int(rpt::BandKind::PageHeader), QStringLiteral("PageHeaderBand1"), 73);
    trait(entete, QStringLiteral("QRShape1"), 16, 7, 1, 51);
    titre(entete, QStringLiteral("QRLabel1"),
          QStringLiteral("LISTE DES ARTICLES A COMMANDER (STOCK EN ALERTE)"), 23, 21, 13);
    const Qt::Alignment c = Qt::AlignHCenter, d = Qt::AlignRight;
    // Left and width of each caption are those of its detail control below, 773 and 83 for the
    // limit, so both lists change together.
    bandeColonnes(QStringLiteral("ColumnHeaderBand1"), 37, 12, false,
                  {{"QRLabel2", "Article / Produit", 6, 128, c},
                   {"QRLabel3", "Libellé", 140, 502, c},
                   {"QRLabel4", "Qté en stock", 648, 110, c},
                   {"QRLabel5", "Limite", 773, 83, c},
                   {"QRLabel6", "Entrée", 876, 83, c},
                   {"QRLabel7", "Sortie", 971, 80, c}});
    rpt::Band* b = bande(int(rpt::BandKind::Detail), QStringLiteral("DetailBand1"), 22);
    const QFont f = police(8);
    // Decimals show only when needed, so 12 prints without them and 2.5 keeps its one; zero has a
    // section of its own.
    const QString quantite = QStringLiteral("### ##0.##;-### ##0.##;0");
    donnee(b, QStringLiteral("QRDBText1"), QStringLiteral("ART_CODE"), 6, 3, 128, 16, f, c);
    donnee(b, QStringLiteral("QRDBText2"), QStringLiteral("ART_LIBCOURT"), 140, 3, 502, 16, f);
    donnee(b, QStringLiteral("QRDBText3"), QStringLiteral("SUIVI_STOCK"), 648, 3, 110, 16, f, d, quantite);
    donnee(b, QStringLiteral("QRDBText4"), QStringLiteral("ART_STOCK_LIMITE"), 773, 3, 83, 16, f, d,
           quantite);
    donnee(b, QStringLiteral("QRDBText5"), QStringLiteral("ENTREE"), 876, 3, 83, 16, f, d, quantite);
    donnee(b, QStringLiteral("QRDBText6"), QStringLiteral("SORTIE"), 971, 3, 80, 16, f, d, quantite);
    // The only measure here that depends on the output: the footer is 32 high in the PDF and 26
    // otherwise.
    pied(pdf ? 32 : 26, {9, 835, 876, 984, 1014, 1032}, QStringLiteral("édité le "), true);
    lignes(articles);
}
