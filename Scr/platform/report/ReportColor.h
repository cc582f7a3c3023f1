#pragma once
#include <QColor>

namespace rpt {

// A colour as the program stores it: an integer written blue byte first ($F4F3F3 is red 243,
// green 243, blue 244).
QColor fromTColor(quint32 tcolor);
// The colour as the program stores it.
quint32 toTColor(const QColor& couleur);

} // namespace rpt
