#pragma once

class QTableView;

// Widens each shown column of a grid that is narrower than its title, or than a date where the
// column shows dates, so that nothing is cut at the screen's font; the designed widths stay the
// minimum. Gives the total width of the shown columns.
int ElargirColonnes(QTableView* grille);
