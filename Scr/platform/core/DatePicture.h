#pragma once
#include <QString>

class QDate;
class QDateTime;
class QTime;

namespace core {

// A date and time through a Delphi date picture, letters in any case: d, dd (day), ddd, dddd
// (day name "lun.", "lundi"), ddddd (dd/mm/yyyy), dddddd (dddd d mmmm yyyy); m, mm (month),
// mmm, mmmm (month name "janv.", "janvier"); yy, yyyy; h, hh; n, nn (minutes); s, ss; z, zzz
// (milliseconds). An m or mm that follows an hour prints the minutes; quoted text and every
// other character print as they stand. "DD/MM/YYYY HH:MM:SS" gives "07/03/2024 09:05:02".
// An invalid date and time gives an empty text.
QString formatDateTime(const QString& picture, const QDateTime& value);
// The same for a date alone (at midnight) and for a time alone.
QString formatDate(const QString& picture, const QDate& date);
QString formatTime(const QString& picture, const QTime& time);

// The texts without a picture: a date as dd/mm/yyyy, a time as hh:nn:ss, a date and time as
// its date followed by its time when the time is not midnight.
QString dateText(const QDate& date);
QString timeText(const QTime& time);
QString dateTimeText(const QDateTime& value);

} // namespace core
