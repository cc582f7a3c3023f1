#pragma once
#include <QStringList>

class QWidget;

// The column headings of the window's grids that do not read whole in their columns, as
// "grid: heading" (hidden columns and grids passed over); empty when every heading fits.
QStringList entetesCoupees(QWidget* fenetre);
