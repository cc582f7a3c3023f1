#include "common/ui/Ouvreurs.h"

#include "platform/context/ApplicationContext.h"

void EnregistrerOuvreur(const QString& fenetre, Ouvreur ouvreur) {
    if (ouvreur)
        AppContext.ouvreurs[fenetre] = std::move(ouvreur);
    else
        AppContext.ouvreurs.erase(fenetre);
}

bool OuvreurDisponible(const QString& fenetre) { return AppContext.ouvreurs.count(fenetre) != 0; }

bool OuvrirFenetre(const QString& fenetre, QWidget* parent) {
    const auto it = AppContext.ouvreurs.find(fenetre);
    if (it == AppContext.ouvreurs.end())
        return false;
    // A copy: the window opened may register or remove openers while it is shown.
    const Ouvreur ouvreur = it->second;
    ouvreur(parent);
    return true;
}
