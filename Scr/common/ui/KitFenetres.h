#pragma once

// The window kit: the message boxes, the hourglass and the waiting windows as windows, every
// window opened within the available area of its screen (PlacementFenetres.h), and the reader of
// the documents' rich texts. A program
// with windows installs it in the application context at start-up, before anything may show a
// box; the rules then reach the windows through the context alone.
void InstallerKitFenetres();

// Without a screen (the offscreen platform) nobody sees the windows: each window that opens is
// then told on the standard output under the program's name ("Brevalis_ME : fenêtre
// FrmParamEcran1 ouverte"), so that whoever runs the program there knows where it waits.
void AnnoncerFenetresSansEcran();

// What a program's main() installs before its first window: the kit, or on the offscreen
// platform (nobody in front of the screen, where a box would wait for ever) the boxes on the
// standard error output and each window told as it opens; every window placed within its screen.
void InstallerFenetresProgramme();
