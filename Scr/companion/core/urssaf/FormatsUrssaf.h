#pragma once
#include <QDate>
#include <QString>

// The formatters of the URSSAF messages: dates as the API writes them, the nature and activity
// codes, the units, and the masking of bank details in what is kept of a message.

// "2024-01-05T00:00:00Z".
QString FormaterDateJSON(const QDate& date);
// The start and the end of a searched period: the day at 00:00:00 and at 23:59:59.
QString FormaterDateJSONInfosDdeDebut(const QDate& date);
QString FormaterDateJSONInfosDdeFin(const QDate& date);
// The date at one second after the time "hh:nn:ss" (a time that is not one counts as midnight):
// 10:12:30 gives 10:12:31, 10:59:59 gives 11:00:00, and 23:59:59 gives 00:00:00 of the next
// day, so that the moment stays after the time given.
QString FormaterDateJSONTime(const QDate& date, const QString& heure);
// The date of the three service dates of a request: activation is the client's activation moment
// as RechercherDateActivationCompteClient gives it ("dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss" or
// empty, which, like 30/12/1899, counts as today at midnight). A request whose services began on
// or before the activation day writes its dates of that day or before at one second after the
// activation; any later date, and every date of a request that began after that day, at
// midnight.
struct ActivationClient {
    QDate jour;
    QString heure; // "hh:nn:ss"
    static ActivationClient Depuis(const QString& activation, const QDate& aujourdhui);
};
QString DateServiceJSON(const QDate& date, const QDate& debutEmploi, const ActivationClient& activation);

// The code trimmed; one that begins with "0" gives the two characters after that first one
// ("010" gives "10").
QString FormaterCodeNature(const QString& code);
// The stored activity code as the API knows it: the column holds six characters, so "100A00"
// stands for "100A001".
QString CodeActiviteJSON(const QString& code);
// The unit in capitals, "HR" (in any case) as "HEURE".
QString UniteJSON(const QString& unite);
// The date of a text that begins with YYYY-MM-DD; an invalid date when it does not.
QDate ExtraireDateJSON(const QString& texte);

// A bank identifier as it may be kept: its first four and last three characters, each other one
// as "*"; a text of seven characters or fewer entirely masked.
QString MasquerCoordonnee(const QString& texte);
