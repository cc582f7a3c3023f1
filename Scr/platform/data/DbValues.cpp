#include "platform/data/DbValues.h"

namespace {

// UTF-16 units of the character starting at i (a lone half counts as a character of its own).
inline qsizetype dvCharUnits(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

} // namespace

int TextWidth(QStringView text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); i += dvCharUnits(text, i))
        ++count;
    return count;
}

QString CutToWidth(const QString& text, int width) {
    if (text.size() <= width)
        return text; // fewer units than the width: fewer characters too
    qsizetype end = 0;
    for (int count = 0; count < width && end < text.size(); ++count)
        end += dvCharUnits(text, end);
    return end < text.size() ? text.left(end) : text;
}
