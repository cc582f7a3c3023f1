#pragma once
#include <QString>

class QWidget;

// The companion's look: one palette, one font (Segoe UI where the system has it) and the roles
// its components' names give them, as one style sheet on the window. InitComposant runs at a
// window's first show; a window is given the look once, however often it shows. It reads and
// closes no dataset: the windows' data are bound to the one connection when they open.
namespace sap {

void InitComposant(QWidget* fenetre);
// How many times a window was given the look since the program started.
int NombreApplicationsStyle();

// The names that decide a component's role: the 52 menu tiles (compared exactly) are filled in
// the accent colour; the 32 separators, button bars and key-figure panels (compared in capitals)
// are light grey.
bool NomTuileMenu(const QString& nom);
bool NomPanneauGris(const QString& nom);

// A field a check refused: framed in red with the reason as its hint, until HideValidatorForm
// (UHeritage.h) or a click in it clears it.
void MarquerErreurSaisie(QWidget* champ, const QString& raison);
void EffacerErreurSaisie(QWidget* champ);

} // namespace sap
