#pragma once
#include <QFont>
#include <QString>

namespace rpt {

// The layouts name Windows fonts (Tahoma, Arial, Times New Roman, Courier New…). They are
// replaced by free fonts with fixed metrics, installed with the program's packages, so that a
// report lays out the same on every machine:
//   Arial, Helvetica, Tahoma, MS Sans Serif, Segoe UI  -> Liberation Sans (Arial's metrics;
//     Tahoma is close to Arial in width, much narrower than DejaVu Sans)
//   Verdana                                            -> DejaVu Sans (Verdana's design)
//   Times New Roman, Times                             -> Liberation Serif
//   Courier New, Courier                               -> Liberation Mono
// Any other name falls back on Liberation Sans.
QString substituteFamily(const QString& family);

// A report font: the substituted family, the size in points, the style.
QFont reportFont(const QString& family, qreal pointSize, bool bold = false, bool italic = false,
                 bool underline = false);
// The same font with its family substituted.
QFont substituted(const QFont& font);

// Registers the free font files with the application (once) and the substitutions with Qt, so
// that rich text naming a Windows font gets the same free font. Called by every preparation.
void ensureReportFonts();

} // namespace rpt
