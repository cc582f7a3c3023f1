#include "common/ui/Ouvreurs.h"

#include "platform/context/ApplicationContext.h"

#include <utility>

void EnregistrerOuvreur(const QString& fenetre, Ouvreur ouvreur) {
    if (ouvreur)
        AppContext.ouvreurs[fenetre] = std::move(ouvreur);
    else
        AppContext.ouvreurs.erase(fenetre);
}

bool OuvreurDisponible(const QString& fenetre) {
    return AppContext.ouvreurs.count(fenetre) != 0;
}

bool OuvrirFenetre(const QString& fenetre, QWidget* parent) {
    const auto it = AppContext.ouvreurs.find(fenetre);
    if (it == AppContext.ouvreurs.end())
        return false;
    // A copy: the window opened may register or remove openers while it is shown.
    const Ouvreur ouvreur = it->second;
    ouvreur(parent);
    return true;
}

namespace {
// The page asked for, only while OuvrirFenetrePage runs the opener.
int pageDemandee = 0;
} // namespace

void EnregistrerOuvreurPage(const QString& fenetre, OuvreurPage ouvreur) {
    if (!ouvreur) {
        EnregistrerOuvreur(fenetre, {});
        return;
    }
    EnregistrerOuvreur(fenetre, [ouvreur = std::move(ouvreur)](QWidget* parent) {
        const int page = std::exchange(pageDemandee, 0);
        ouvreur(parent, page);
    });
}

bool OuvrirFenetrePage(const QString& fenetre, int page, QWidget* parent) {
    if (!OuvreurDisponible(fenetre))
        return false;
    pageDemandee = page;
    const bool ouvert = OuvrirFenetre(fenetre, parent);
    pageDemandee = 0;
    return ouvert;
}
