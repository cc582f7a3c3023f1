#pragma once
#include "mainwindow/core/Demarrage.h"

// What Brevalis_ME hands its start-up sequence: registers the windows the subsystems open from
// one another (with the services they answer through) and gives the program's real windows for
// each step. The program's main() and its start-up test both start from it.
FenetresDemarrage PreparerFenetresBrevalisME();

// The subsystems' windows that others open (the menu's entries among them), and the services they
// answer through: what Brevalis_ME registers before its start-up.
void InstallerFenetresBrevalisME();

// The whole run as main() makes it: the start-up sequence, the main window's loop and the closing,
// under the same net as the event loop's (TApplication::Deliver): an error is told in the error
// box and ends the run with 1, a lost connection ends it at once.
int ExecuterBrevalisME(const FenetresDemarrage& fenetres);

// The end on SIGTERM, SIGINT or SIGHUP, on the window thread: the main window closes without its
// questions (its chart settings kept; no backup, no survey), the engine rolls back every open
// transaction and detaches, and the process ends with status 0.
[[noreturn]] void TerminerSurSignal(int signal);
// Installs that end, and takes the signals back from the database engine whenever it starts.
void InstallerFinSurSignal();
