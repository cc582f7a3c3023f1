#pragma once
#include <QString>

// The current fiscal year as the main window's openers and its fiscal-year commands choose it
// (WExercice, WDtDebEx, WDtFinEx), among the open years in the order of their start.

// The requirement of the windows that work on the current year: met at once when one is chosen;
// otherwise, with no open year, the entry's message in the error box and false; with one open
// year, that one; with several, the one flagged by default, else the user's choice (false when
// cancelled).
bool ExigerExercice(const QString& messageAucun);

// "Exercices", after the fiscal-years window: no open year shows the message and the window once
// more (the current year stays); one becomes current, with the notice when its end has passed;
// with several, the one flagged by default, else the user's choice (none when cancelled).
void ReevaluerExercice();

// "Changement d'exercice": the user picks one of the open years. True when the home page is to be
// refreshed (a year was chosen among several).
bool ChangerExercice();

// "Brevalis me Altora + 2024-Update-3.08 - Exercice : du <start> au <end>", or "… - Aucun
// exercice ouvert" while no year is current.
QString TitreFenetrePrincipale();
