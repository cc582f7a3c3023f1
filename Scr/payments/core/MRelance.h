#pragma once
#include <QObject>
#include <QString>

class TSDataSource;
class TSQuery;

// "Liste relance envoyées pour impayés": the payment reminders recorded for invoices still unpaid
// (a reminder of a paid or missing invoice is not listed), by date, invoice and number.
class TMdRelance : public QObject {
    Q_OBJECT
public:
    explicit TMdRelance(QObject* parent = nullptr);

    // Every column of RELANCE, with the invoice's CLI_CODE, CLI_RAISOC, DF_MONTANT and DF_DATE.
    TSQuery* TblRelance;
    TSDataSource* DsRelance;

    // numero: the invoice numbers that begin with it; client: the client codes that contain it;
    // both in any case, typed characters taken literally, blank for no filter.
    void Filtrer(const QString& numero, const QString& client);
};
