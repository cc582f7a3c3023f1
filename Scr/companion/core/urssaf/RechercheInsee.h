#pragma once
#include <QDate>
#include <QList>
#include <QString>

// The commune search of the INSEE geographic API as the registration window uses it: the split of
// an INSEE code, the date parameter of a search, the communes of an answer and their work table
// SAP_RECHINSEE.

// An INSEE code's department and commune parts: overseas ("97…", "98…") 3 + 2 characters, else
// 2 + 3 (44109: 44 and 109; 97411: 974 and 11; 2A004: 2A and 004).
struct CodeInseeDecoupe {
    QString departement, commune;
};
CodeInseeDecoupe DecouperCodeInsee(const QString& code);

// The postal code kept for a commune added from a search: the code's first two characters and
// zeros ("44000"); no real postal code is looked up.
QString CodePostalCommuneInsee(const QString& code);

// The "date" parameter of a search: the day as year-month-day, "*" for every date.
QString DateRechercheInsee(const QDate& date, bool toutesDates);

// One commune of an answer, as SAP_RECHINSEE keeps it.
struct CommuneInsee {
    QString code, intitule, intituleSansArticle, type;
    QDate dateCreation, dateSuppression; // the suppression invalid for a commune that still exists
};

// The communes of an answer of status 200 (a JSON array), each string in its JSON text form with
// its double quotes removed and each date from its first ten characters. A commune without
// "code", "intitule", "intituleSansArticle", "dateCreation" or "type", or an answer that is no
// array, shows its error box and ends the search with a silent abort: nothing is stored.
QList<CommuneInsee> ReadJSONINSEE(const QByteArray& reponse);

// The communes written into SAP_RECHINSEE, all in one transaction.
void EcrireRechercheInsee(const QList<CommuneInsee>& communes);
// SAP_RECHINSEE emptied (SUPP_SAP_RECHINSEE).
void ViderRechercheInsee();
