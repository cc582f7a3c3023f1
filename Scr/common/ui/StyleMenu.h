#pragma once
#include <QString>
#include <optional>

class QMenuBar;

// One of the 22 looks of the main window's menu bar (the general setting FMenuStyle, 0 to 21).
struct TStyleMenu {
    QString styler;         // "AdvMenuStyler1", "AdvMenuFantasyStyler1" or "AdvMenuOfficeStyler1"
    QString style;          // the style's name within its family ("fsAquaBlue", "osWindows7"…); empty for 0
    QString feuilleDeStyle; // the Qt style sheet of the menu bar and its menus
};

// The look of a style index; nothing for an index outside 0 to 21.
std::optional<TStyleMenu> StyleMenu(int index);

// Applies the look of the index to the menu bar (repainted once); any other index changes nothing.
void AppliquerStyleMenu(QMenuBar* menu, int index);

// Tightens the spacing of the menu bar's entries when they would not all fit within the width at
// their usual spacing (a screen of 1024 pixels), so that none goes behind the bar's "»"; back to
// the usual spacing when they fit. Works with the looks above.
void AjusterMenuALargeur(QMenuBar* menu, int largeur);
