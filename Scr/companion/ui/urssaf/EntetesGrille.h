#pragma once

class QTableView;

// Each column of the grid at least as wide as its header's text, so that no header is cut.
namespace sap {
void EntetesEntieres(QTableView* grille);
} // namespace sap
