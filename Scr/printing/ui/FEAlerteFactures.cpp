/*
 * Builds the overdue documents' report entirely in its protected constructor. The public
 * constructor and the PDF twin both delegate to it and differ only in the pdf flag, which goes on
 * to TFrmEListe. The bands are laid from top to bottom, each detail control is bound to a field by
 * name, and the dataset is attached last as the source of the rows.
 */
#include "printing/ui/FEAlerteFactures.h"

#include "platform/report/Report.h"

TFrmEAlerteFactures::TFrmEAlerteFactures(QObject* owner, bool noirEtBlanc, TDataSet& liste)
    : TFrmEAlerteFactures(owner, noirEtBlanc, liste, false) {}

TFrmEAlerteFacturesPDF::TFrmEAlerteFacturesPDF(QObject* owner, bool noirEtBlanc, TDataSet& liste)
    : TFrmEAlerteFactures(owner, noirEtBlanc, liste, true) {}

// The base is built before the members, so Etat() already has the report that QrEFactures points
// to.
TFrmEAlerteFactures::TFrmEAlerteFactures(QObject* owner, bool noirEtBlanc, TDataSet& liste, bool pdf)
    : TFrmEListe(owner, QStringLiteral("QrEFactures"), QStringLiteral("Alertes factures"), pdf, noirEtBlanc,
                 QPageLayout::Portrait),
      QrEFactures(Etat()) {
    rpt::Band* entete = bande(int(rpt::BandKind::PageHeader), QStringLiteral("PageHeaderBand1"), 73);
    trait(entete, QStringLiteral("QRShape1"), 16, 7, 1, 51);
    titre(entete, QStringLiteral("QRLabel1"),
          QStringLiteral("LISTE DES DEVIS ET FACTURES DONT LA DATE D'ECHEANCE EST DEPASSEE :"), 23, 21, 13);
    const Qt::Alignment g = Qt::AlignLeft, c = Qt::AlignHCenter;
    // Each entry gives name, caption, left, width and alignment. The detail controls repeat the
    // same left and width, 318 and 222 for the client's name, so a column must be moved in both
    // places.
    bandeColonnes(QStringLiteral("ColumnHeaderBand1"), 37, 15, false,
                  {{"QRLabel2", "Devis/Fact.", 6, 92, g},
                   {"QRLabel3", "Date", 105, 90, g},
                   {"QRLabel4", "Numéro", 203, 110, g},
                   {"QRLabel5", "Raison Sociale client", 318, 222, g},
                   {"QRLabel6", "Montant", 546, 83, c},
                   {"QRLabel7", "Echéance", 635, 80, c}});
    rpt::Band* d = bande(int(rpt::BandKind::Detail), QStringLiteral("DetailBand1"), 22);
    const QFont f = police(8);
    donnee(d, QStringLiteral("QRDBText1"), QStringLiteral("DF_TYPE"), 6, 3, 92, 16, f, c);
    donnee(d, QStringLiteral("QRDBText2"), QStringLiteral("DF_DATE"), 105, 3, 90, 16, f, c,
           QStringLiteral("dd/mm/yyyy"));
    donnee(d, QStringLiteral("QRDBText3"), QStringLiteral("DF_NUM"), 203, 3, 110, 16, f);
    donnee(d, QStringLiteral("QRDBText4"), QStringLiteral("CLI_RAISOC"), 318, 3, 222, 16, f);
    // The picture has three sections: positive, negative, then zero.
    donnee(d, QStringLiteral("QRDBText5"), QStringLiteral("DF_MONTANT"), 546, 3, 83, 16, f, Qt::AlignRight,
           QStringLiteral("## ##0.00;-## ##0.00;0.00"));
    donnee(d, QStringLiteral("QRDBText6"), QStringLiteral("DF_DATE_ECHE"), 635, 3, 80, 16, f, c,
           QStringLiteral("dd/mm/yyyy"));
    pied(32, {9, 517, 558, 666, 696, 714});
    lignes(liste);
}
