#pragma once
#include <QString>
#include <QStringView>

// Texts: the width of a text column (VARCHAR(n) of the UTF8 database, TField::Size) counts
// characters, that is code points, as the engine does; a QString counts UTF-16 units, two for a
// character beyond the Basic Multilingual Plane (an emoji, some CJK ideographs).
int TextWidth(QStringView text);
// The text cut to at most width characters, never between the two halves of one.
QString CutToWidth(const QString& text, int width);
