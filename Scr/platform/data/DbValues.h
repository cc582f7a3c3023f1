#pragma once
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

// How the data layer carries texts and timestamps, whatever the program's zone.
//
// Texts: the width of a text column (VARCHAR(n) of the UTF8 database, TField::Size) counts
// characters, that is code points, as the engine does; a QString counts UTF-16 units, two for a
// character beyond the Basic Multilingual Plane (an emoji, some CJK ideographs).
int TextWidth(QStringView text);
// The text cut to at most width characters, never between the two halves of one.
QString CutToWidth(const QString& text, int width);

// Timestamps: a TIMESTAMP column holds a civil date and time, with no zone. The layer carries it as
// a QDateTime in Qt::UTC, a time spec without daylight-saving changes: a local QDateTime is
// invalid in the hour the clocks skip in spring, and a conversion either way would shift values.
// Such values compare equal only to values of the same spec: make the other side with WallClock()
// or ToWallClock(), or compare date() and time().
QDateTime WallClock(const QDate& date, const QTime& time = QTime(0, 0));
// The date and time a value shows, as a wall-clock timestamp: a QDateTime of any spec keeps its own
// date() and time() (also a local one that falls in a skipped hour, which Qt holds as invalid), a
// QDate is its midnight, an ISO text ("2024-03-31T02:30:00") is read as it stands. Invalid when
// the value holds no date.
QDateTime ToWallClock(const QVariant& value);
QDateTime ToWallClock(const QDateTime& value);
