#pragma once
#include <QString>
#include <array>

struct TIconesMenu;

// The lay-out of the main window's icon bar for the module flags: the twelve module icons in
// their order (articles, stock, clients, client contacts, suppliers, quotes, orders, invoices,
// expenses, tasks, declarations, help), the visible ones packed from the left 80 pixels apart,
// the right-aligned panel's width, and the captions of the two menus the flags rename.
enum IconeBarre {
    IcoArticles,
    IcoStock,
    IcoClients,
    IcoContacts,
    IcoFournisseurs,
    IcoDevis,
    IcoBdC,
    IcoFactures,
    IcoDepenses,
    IcoTaches,
    IcoDeclarations,
    IcoAide,
    NbIconesBarre
};

struct DispositionBarre {
    std::array<bool, NbIconesBarre> visible{};
    std::array<int, NbIconesBarre> gauche{}; // left of both images and of the label
    int largeurPanneau = 0;
    QString titreMenuArticles;  // the menu "Articles / Stock ..."
    QString titreMenuDocuments; // the menu "&Devis / BdC / Factures"
};

DispositionBarre DisposerBarreIcones(const TIconesMenu& icones);

// The base left of the icon of order n (0 to 11), all icons shown.
inline int GaucheBaseIcone(int n) {
    return 5 + 80 * n;
}
