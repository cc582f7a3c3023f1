#pragma once
#include <QDate>
#include <QObject>

class TClientDataSet;
class TClientUrssaf;
class TSDataSource;
class TSQuery;

// The follow-up of the payment requests the URSSAF holds (TMdInfosDdePaiement): the invoices of
// a period whose request has a status of 10 or more, the work list of their request identifiers
// (the central module's CdsIdDP, ten identifiers per search), and the searches that bring their
// statuses back.
class TMdInfosDdePaiement : public QObject {
    Q_OBJECT
public:
    explicit TMdInfosDdePaiement(QObject* parent = nullptr);

    TSQuery* TblDdePaiement;
    TSDataSource* DsDdePaiement;

    // The list of the period (both days included), invoice date first, then invoice number
    // descending, on its first row; the work list filled again from it, every identifier to search.
    void Recherche(const QDate& debut, const QDate& fin);
    // Identifiers of the work list still to search.
    static int ARechercher(TClientDataSet& liste);

    // "METTRE A JOUR": refused while the main program runs or without the URSSAF client id; one
    // token, then one search per ten identifiers (one at least, the list empty too), the list read
    // again. "Lancer traitement tracer erreurs": the same refusals, one search of the period
    // alone, its message kept in the log. The number of searches made.
    int MettreAJour(TClientUrssaf& client, const QDate& debut, const QDate& fin);
    int Tracer(TClientUrssaf& client, const QDate& debut, const QDate& fin);

private:
    int Rechercher(TClientUrssaf& client, const QDate& debut, const QDate& fin, bool trace);
    QDate debut_, fin_;
};
