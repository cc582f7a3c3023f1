#pragma once

class QString;
class QTableView;

namespace sap {
// Each column of the grid at least as wide as its header's text, so that no header is cut.
void EntetesEntieres(QTableView* grille);
// The column at least as wide as the pattern in the grid's font (a date, an invoice number), so
// that its values are whole whatever the font of the screen.
void ColonneAuMoins(QTableView* grille, int colonne, const QString& gabarit);
} // namespace sap
