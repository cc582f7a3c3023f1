#pragma once
#include <QStringList>
#include <utility>
#include <vector>

class QWidget;

// The column headings of the window's grids that do not read whole in their columns, as
// "grid: heading" (hidden columns and grids passed over); empty when every heading fits.
QStringList entetesCoupees(QWidget* fenetre);

class QLabel;
class QTableView;

// The totals (label, column) of a grid's totals row that do not stand under their column, by
// their object names; empty when each total's right edge lies within its column.
QStringList totauxHorsColonne(const QTableView* grille, const std::vector<std::pair<const QLabel*, int>>& totaux);
