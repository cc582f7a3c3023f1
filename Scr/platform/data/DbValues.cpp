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

QDateTime WallClock(const QDate& date, const QTime& time) {
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
}

QDateTime ToWallClock(const QDateTime& value) {
    if (value.timeSpec() == Qt::UTC)
        return value;
    const QDate d = value.date();
    return d.isValid() ? WallClock(d, value.time()) : QDateTime();
}

QDateTime ToWallClock(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return ToWallClock(value.toDateTime());
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? WallClock(d) : QDateTime();
    }
    case QMetaType::QString:
        // Parsed as a local time, which Qt holds as invalid in a skipped hour but with its date and
        // time read.
        return ToWallClock(QDateTime::fromString(value.toString(), Qt::ISODateWithMs));
    default:
        return value.isValid() ? ToWallClock(value.toDateTime()) : QDateTime();
    }
}
