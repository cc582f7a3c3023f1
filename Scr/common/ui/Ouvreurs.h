#pragma once
#include <QString>
#include <any>
#include <functional>
#include <stdexcept>
#include <type_traits>

class QWidget;

// The windows of one subsystem that another opens without linking it: the subsystem registers an
// opener under the window's class name at start-up (TFrmParametrage, TFrmClients…), the caller
// opens it by that name. A menu entry or a button whose window has no opener yet stays visible
// and disabled (OuvreurDisponible).
using Ouvreur = std::function<void(QWidget* parent)>;

// Registers (or replaces) the opener of a window; an empty opener removes it.
void EnregistrerOuvreur(const QString& fenetre, Ouvreur ouvreur);
bool OuvreurDisponible(const QString& fenetre);
// Opens the window; false, and nothing shown, when no opener is registered.
bool OuvrirFenetre(const QString& fenetre, QWidget* parent = nullptr);

// A window that works on what its caller gives it (the client card on the client list's data
// module): its opener takes the data, typed, and the caller passes it.
//
//   EnregistrerOuvreur<TMdClient>("TFrmAjoutModClient_2", [](QWidget* parent, TMdClient* md) {…});
//   OuvrirFenetre("TFrmAjoutModClient_2", *md_, this);
//
// Opened by its name alone (OuvrirFenetre(fenetre, parent)) it gets a null pointer; a plain opener
// ignores what it is given. Data of another type than the opener's raises std::logic_error.
namespace OuvreursDetail {
using OuvreurDonnees = std::function<void(QWidget* parent, const std::any& donnees)>;
void enregistrer(const QString& fenetre, OuvreurDonnees ouvreur);
bool ouvrir(const QString& fenetre, const std::any& donnees, QWidget* parent);
} // namespace OuvreursDetail

template <class T>
void EnregistrerOuvreur(const QString& fenetre, std::function<void(QWidget* parent, T* donnees)> ouvreur) {
    if (!ouvreur) {
        OuvreursDetail::enregistrer(fenetre, {});
        return;
    }
    OuvreursDetail::enregistrer(fenetre, [ouvreur = std::move(ouvreur)](QWidget* parent, const std::any& d) {
        T* donnees = nullptr;
        if (d.has_value()) {
            const auto* p = std::any_cast<T*>(&d);
            if (!p)
                throw std::logic_error(
                    "une fenêtre est ouverte sur des données d'un autre type que les siennes");
            donnees = *p;
        }
        ouvreur(parent, donnees);
    });
}

template <class T>
requires(!std::is_pointer_v<T>) bool OuvrirFenetre(const QString& fenetre, T& donnees,
                                                   QWidget* parent = nullptr) {
    return OuvreursDetail::ouvrir(fenetre, std::any(&donnees), parent);
}

// A window that opens on one of its pages (the settings window, pages 0 to 26): its opener takes
// the page. It is known by its name as any other (OuvreurDisponible), and OuvrirFenetre opens it
// on page 0.
using OuvreurPage = std::function<void(QWidget* parent, int page)>;
void EnregistrerOuvreurPage(const QString& fenetre, OuvreurPage ouvreur);
// Opens the window on the page; false, and nothing shown, when no opener is registered.
bool OuvrirFenetrePage(const QString& fenetre, int page, QWidget* parent = nullptr);
