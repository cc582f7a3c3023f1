#pragma once
#include <QRect>
#include <QSize>

class QWidget;

// Every window of the program opens within the available area of its screen (the screen less
// the desktop's panels): at its own size when that fits, otherwise at the size of the area,
// centred on it, frame included. A window whose minimum size is larger than the area (a screen of
// 1024 × 600) gets its content in a scroll area and opens at the size of the area; the gallery
// lists the windows it had to do this for (PlusGrandeQueLEcran).

// Installs the rule for every window shown from now on (once per window, at its first showing);
// a second call changes nothing.
void InstallerPlacementFenetres();
// Fits the window now, as at its first showing.
void PlacerDansEcran(QWidget* fenetre);
// The available area of the screen the window opens on (its parent's, else the primary one).
QRect ZoneDisponible(const QWidget* fenetre);
// The smallest size the window's layout lets it take, frame not included.
QSize TailleMinimale(const QWidget* fenetre);
// True when that size, frame included, does not fit within the available area.
bool PlusGrandeQueLEcran(const QWidget* fenetre);
// The least size the window had before its content went into a scroll area; empty when it fitted.
QSize MinimumAvantDefilement(const QWidget* fenetre);
