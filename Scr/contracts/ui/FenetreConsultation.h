#pragma once
#include <memory>

class QTableView;
class TForm;
class TSQuery;
struct BoutonsNavigation;

// The body of a consultation window: its grid over the window, the navigation buttons and
// "Fermer" under it; the buttons follow the position on q (after a click in the grid too), and
// "Fermer" accepts the window.
std::unique_ptr<BoutonsNavigation> DisposerConsultation(TForm& fenetre, QTableView* grille, TSQuery* q);
