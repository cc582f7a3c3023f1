#include "platform/core/DatePicture.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace core {

QString formatDateTime(const QString& picture, const QDateTime& value) {
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    const QTime t = value.time();
    const QLocale fr(QLocale::French);
    QString out;
    QChar lastLetter; // an "m" after an hour (separators between) prints the minutes
    for (int i = 0; i < picture.size();) {
        const QChar c = picture[i];
        if (c == u'\'' || c == u'"') {
            const int end = int(picture.indexOf(c, i + 1));
            out += picture.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(picture.size()) : end + 1;
            continue;
        }
        const QChar l = c.toLower();
        int run = 1;
        while (i + run < picture.size() && picture[i + run].toLower() == l)
            ++run;
        auto num = [&](int v, int width) { out += QString::number(v).rightJustified(width, u'0'); };
        if (l == u'd') {
            run = std::min(run, 6);
            if (run <= 2)
                num(d.day(), run);
            else if (run == 3)
                out += fr.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (run == 4)
                out += fr.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (run == 5)
                out += formatDateTime(QStringLiteral("dd/mm/yyyy"), value);
            else
                out += formatDateTime(QStringLiteral("dddd d mmmm yyyy"), value);
        } else if (l == u'm' && lastLetter == u'h') {
            num(t.minute(), run >= 2 ? 2 : 1);
        } else if (l == u'm') {
            if (run <= 2)
                num(d.month(), run);
            else
                out += fr.monthName(d.month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (l == u'y') {
            run <= 2 ? num(d.year() % 100, 2) : num(d.year(), 4);
        } else if (l == u'h') {
            num(t.hour(), run >= 2 ? 2 : 1);
        } else if (l == u'n') {
            num(t.minute(), run >= 2 ? 2 : 1);
        } else if (l == u's') {
            num(t.second(), run >= 2 ? 2 : 1);
        } else if (l == u'z') {
            num(t.msec(), run >= 3 ? 3 : 1);
        } else {
            out += picture.mid(i, run);
        }
        if (l.isLetter())
            lastLetter = l;
        i += run;
    }
    return out;
}

// Built in UTC, where every midnight exists.
QString formatDate(const QString& picture, const QDate& date) {
    return formatDateTime(picture, QDateTime(date, QTime(0, 0), Qt::UTC));
}

QString formatTime(const QString& picture, const QTime& time) {
    return formatDateTime(picture, QDateTime(QDate(1899, 12, 30), time, Qt::UTC));
}

QString dateText(const QDate& date) {
    return formatDate(QStringLiteral("dd/mm/yyyy"), date);
}

QString timeText(const QTime& time) {
    return formatTime(QStringLiteral("hh:nn:ss"), time);
}

QString dateTimeText(const QDateTime& value) {
    if (!value.isValid())
        return {};
    if (value.time() == QTime(0, 0))
        return dateText(value.date());
    return formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), value);
}

} // namespace core
