/*
 * Keeps a map from window name to opener in AppContext and runs the opener found there. Plain,
 * typed and page openers all end as one function type taking a parent and a std::any, so a single
 * lookup serves them. The page number travels beside that path, in a variable set just around the
 * call.
 */
#include "common/ui/Ouvreurs.h"

#include "platform/context/ApplicationContext.h"

#include <utility>

void OuvreursDetail::enregistrer(const QString& fenetre, OuvreurDonnees ouvreur) {
    if (ouvreur)
        AppContext.ouvreurs[fenetre] = std::move(ouvreur);
    else
        AppContext.ouvreurs.erase(fenetre);
}

bool OuvreursDetail::ouvrir(const QString& fenetre, const std::any& donnees, QWidget* parent) {
    const auto it = AppContext.ouvreurs.find(fenetre);
    if (it == AppContext.ouvreurs.end())
        return false;
    // A copy: the window opened may register or remove openers while it is shown.
    const OuvreurDonnees ouvreur = it->second;
    ouvreur(parent, donnees);
    return true;
}

void EnregistrerOuvreur(const QString& fenetre, Ouvreur ouvreur) {
    // Tested before wrapping: a lambda around an empty function would count as an opener and throw
    // when called.
    if (!ouvreur) {
        OuvreursDetail::enregistrer(fenetre, {});
        return;
    }
    OuvreursDetail::enregistrer(
        fenetre, [ouvreur = std::move(ouvreur)](QWidget* parent, const std::any&) { ouvreur(parent); });
}

bool OuvreurDisponible(const QString& fenetre) {
    return AppContext.ouvreurs.count(fenetre) != 0;
}

bool OuvrirFenetre(const QString& fenetre, QWidget* parent) {
    return OuvreursDetail::ouvrir(fenetre, std::any(), parent);
}

namespace {
// The page asked for, only while OuvrirFenetrePage runs the opener.
int pageDemandee = 0;
} // namespace

void EnregistrerOuvreurPage(const QString& fenetre, OuvreurPage ouvreur) {
    if (!ouvreur) {
        EnregistrerOuvreur(fenetre, Ouvreur());
        return;
    }
    EnregistrerOuvreur(fenetre, Ouvreur([ouvreur = std::move(ouvreur)](QWidget* parent) {
                           // Taken and reset before the window shows, so that an opening by name
                           // alone made meanwhile gets page 0, not this one.
                           const int page = std::exchange(pageDemandee, 0);
                           ouvreur(parent, page);
                       }));
}

bool OuvrirFenetrePage(const QString& fenetre, int page, QWidget* parent) {
    if (!OuvreurDisponible(fenetre))
        return false;
    pageDemandee = page;
    const bool ouvert = OuvrirFenetre(fenetre, parent);
    // A plain opener registered under this name does not take the page, so it is cleared here too.
    pageDemandee = 0;
    return ouvert;
}
