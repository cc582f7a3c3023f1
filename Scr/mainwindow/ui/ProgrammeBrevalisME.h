#pragma once
#include "mainwindow/core/Demarrage.h"

// What Brevalis_ME hands its start-up sequence: registers the windows the subsystems open from
// one another (with the services they answer through) and gives the program's real windows for
// each step. The program's main() and its start-up test both start from it.
FenetresDemarrage PreparerFenetresBrevalisME();

// The subsystems' windows that others open (the menu's entries among them), and the services they
// answer through: what Brevalis_ME registers before its start-up.
void InstallerFenetresBrevalisME();
