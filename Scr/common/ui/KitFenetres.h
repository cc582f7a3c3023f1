#pragma once

// The window kit: the message boxes, the hourglass and the waiting windows as windows, and every
// window opened within the available area of its screen (PlacementFenetres.h). A program
// with windows installs it in the application context at start-up, before anything may show a
// box; the rules then reach the windows through the context alone.
void InstallerKitFenetres();
