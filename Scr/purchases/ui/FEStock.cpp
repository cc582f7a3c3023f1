#include "purchases/ui/FEStock.h"

#include "platform/data/Dataset.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "purchases/core/MStock.h"

#include <any>

namespace {
const QString kCodeStock = QStringLiteral("ST");
}

TFrmEStock::TFrmEStock(QObject* owner, bool noirEtBlanc, TDataSet& stock)
    : TFrmEStock(owner, noirEtBlanc, stock, false) {}

TFrmEStockPDF::TFrmEStockPDF(QObject* owner, bool noirEtBlanc, TDataSet& stock)
    : TFrmEStock(owner, noirEtBlanc, stock, true) {}

TFrmEStock::TFrmEStock(QObject* owner, bool noirEtBlanc, TDataSet& stock, bool pdf)
    : TFrmEListe(owner, QStringLiteral("QrStock"), QStringLiteral("Stock"), pdf, noirEtBlanc,
                 QPageLayout::Landscape),
      QrStock(Etat()) {
    rpt::Band* entete = bande(int(rpt::BandKind::PageHeader), QStringLiteral("PageHeaderBand1"), 80);
    trait(entete, QStringLiteral("QRShape1"), 16, 7, 1, 58);
    titre(entete, QStringLiteral("QRLabel1"), QStringLiteral("STOCK"), 23, 8, 15);
    titre(entete, QStringLiteral("QRLabel9"), QStringLiteral("VALEUR DU STOCK : "), 23, 38, 12);
    titre(entete, QStringLiteral("LblValeurStock"), {}, 200, 38, 12);
    const Qt::Alignment c = Qt::AlignHCenter, g = Qt::AlignLeft, d = Qt::AlignRight;
    bandeColonnes(QStringLiteral("ColumnHeaderBand1"), 27, 4, true,
                  {{"QRLabel2", "Référence", 6, 120, c},
                   {"QRLabel3", "Libellé", 132, 400, c},
                   {"QRLabel4", "Stock", 538, 80, c},
                   {"QRLabel5", "Entrée", 624, 80, c},
                   {"QRLabel6", "Prix Moyen", 710, 90, c},
                   {"QRLabel7", "Sortie", 806, 80, c},
                   {"QRLabel8", "Prix Moyen", 892, 90, c},
                   {"QRLabel10", "Limite", 988, 66, c}});
    rpt::Band* b = bande(int(rpt::BandKind::Detail), QStringLiteral("DetailBand1"), 20);
    const QFont f = police(8);
    // The list's own display formats, the three-decimal prices among them.
    donnee(b, QStringLiteral("QRDBText1"), QStringLiteral("ART_CODE"), 6, 2, 120, 16, f, g);
    donnee(b, QStringLiteral("QRDBText2"), QStringLiteral("ART_LIBCOURT"), 132, 2, 400, 16, f, g);
    donnee(b, QStringLiteral("QRDBText3"), QStringLiteral("SOMME"), 538, 2, 80, 16, f, d);
    donnee(b, QStringLiteral("QRDBText4"), QStringLiteral("ENTREE"), 624, 2, 80, 16, f, d);
    donnee(b, QStringLiteral("QRDBText5"), QStringLiteral("PRIX_ENTREE"), 710, 2, 90, 16, f, d);
    donnee(b, QStringLiteral("QRDBText6"), QStringLiteral("SORTIE"), 806, 2, 80, 16, f, d);
    donnee(b, QStringLiteral("QRDBText7"), QStringLiteral("PRIX_SORTIE"), 892, 2, 90, 16, f, d);
    donnee(b, QStringLiteral("QRDBText8"), QStringLiteral("ART_STOCK_LIMITE"), 988, 2, 66, 16, f, d);
    pied(pdf ? 32 : 26, {9, 835, 876, 984, 1014, 1032});
    lignes(stock);
}

void TFrmEStock::remplir() {
    if (rpt::Label* l = L("LblValeurStock"))
        l->setText(TMdStock::TexteValeurStock(TMdStock::ValeurStock()));
}

void EditerStock(QWidget* parent, TDataSet& stock) {
    const std::optional<TChoixImpression> choix = ChoixImpression(parent);
    if (!choix)
        return;
    TFrmEStock etat(nullptr, choix->NoirEtBlanc, stock);
    TValeursEtat v;
    v.CodeEtat = kCodeStock;
    v.Donnees = &stock;
    SortirEtat(*etat.Etat(), choix->Choix, std::move(v), parent);
}

void InstallerEtatStock() {
    EnregistrerEtatPdf(kCodeStock,
                       {NomFichierEtat::Fixe, [](const TValeursEtat&) { return QStringLiteral("Stock.pdf"); },
                        [](QObject* owner, const TValeursEtat& v, bool nb) {
                            const auto* p = std::any_cast<TDataSet*>(&v.Donnees);
                            if (!p || !*p)
                                return EditionConstruite{};
                            auto e = std::make_unique<TFrmEStockPDF>(owner, nb, **p);
                            rpt::Report* r = e->Etat();
                            return EditionConstruite{std::move(e), r};
                        }});
}
