#pragma once
#include <QIcon>
#include <QString>

// The pictures of the companion's image lists, by the names its windows give them.
namespace sap {
// The black list (VILBlack): the side menus' actions ("Parametrage", "icone-on-off-black"…) and
// the main window's buttons (by their component names); an unknown name gives no picture.
QIcon ImageNoire(const QString& nom);
// The aqua list (VILAqua): 0 to 3 the navigation (first, previous, next, last), 9 the back to the
// list.
QIcon ImageAqua(int index);
// The menu button of the title bars.
QIcon ImageMenu();
} // namespace sap
