#pragma once
#include <QString>
#include <functional>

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

// A window that opens on one of its pages (the settings window, pages 0 to 26): its opener takes
// the page. It is known by its name as any other (OuvreurDisponible), and OuvrirFenetre opens it
// on page 0.
using OuvreurPage = std::function<void(QWidget* parent, int page)>;
void EnregistrerOuvreurPage(const QString& fenetre, OuvreurPage ouvreur);
// Opens the window on the page; false, and nothing shown, when no opener is registered.
bool OuvrirFenetrePage(const QString& fenetre, int page, QWidget* parent = nullptr);
