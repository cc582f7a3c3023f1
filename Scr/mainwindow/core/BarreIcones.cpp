#include "mainwindow/core/BarreIcones.h"

#include "settings/core/IconesMenu.h"

DispositionBarre DisposerBarreIcones(const TIconesMenu& icones) {
    DispositionBarre d;
    d.visible.fill(true);
    d.visible[IcoArticles] = icones.Article;
    d.visible[IcoStock] = icones.Stock;
    d.visible[IcoFournisseurs] = icones.Fournisseurs;
    d.visible[IcoDevis] = icones.Devis;
    d.visible[IcoBdC] = icones.BdC;
    int k = 0, caches = 0;
    for (int i = 0; i < NbIconesBarre; ++i) {
        if (d.visible[size_t(i)])
            d.gauche[size_t(i)] = GaucheBaseIcone(k++);
        else {
            d.gauche[size_t(i)] = GaucheBaseIcone(i);
            ++caches;
        }
    }
    // Two more pixels while the stock icon is hidden.
    d.largeurPanneau = (icones.Stock ? 970 : 972) - 80 * caches;

    const bool devisEtBdc = icones.Devis && icones.BdC;
    if (icones.Article)
        d.titreMenuArticles = QStringLiteral("&Articles / Clients");
    else if (icones.Stock && !devisEtBdc)
        d.titreMenuArticles = QStringLiteral("&Clients / Stock");
    else
        d.titreMenuArticles = QStringLiteral("&Clients");

    if (devisEtBdc)
        d.titreMenuDocuments = QStringLiteral("&Devis / BdC / Factures");
    else if (icones.Devis)
        d.titreMenuDocuments = QStringLiteral("&Devis / Factures");
    else if (icones.BdC)
        d.titreMenuDocuments = QStringLiteral("&BdC / Factures");
    else
        d.titreMenuDocuments = QStringLiteral("&Factures");
    return d;
}
