#pragma once

class QPushButton;
class TDataSet;

// The four navigation buttons of a grid by its dataset's position: all disabled when it is
// absent, closed or empty; first and previous on the first row; next and last on the last one.
// Only the rows already read count, so that a long list is not read to its end for the buttons.
void EtatNavigation(const TDataSet* ds, QPushButton* first, QPushButton* prec, QPushButton* suiv,
                    QPushButton* last);
