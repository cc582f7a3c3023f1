#pragma once
#include <QObject>

class TMdInscrireClient;
class TSDataSource;
class TSQuery;

// A birth commune typed into the local reference of communes (TMdAjoutCommune): the new
// SAP_COMMUNE row, its checks before it is posted, its writing, and the commune given to the
// client being registered.
class TMdAjoutCommune : public QObject {
    Q_OBJECT
public:
    explicit TMdAjoutCommune(QObject* parent = nullptr);

    TSQuery* TblSAPCommune; // the new row (cached; written once posted)
    TSDataSource* DsSAPCommune;

    // Told the control to focus after a refusal.
    std::function<void(const QString& controle)> Focus;

    // A new row, every column empty, REFERENTIEL "F".
    void Nouvelle();
    // The checks in their order (code, its five characters, its split, postal code, its five
    // characters, name), each with its message and its field; then the row written in one
    // transaction. A duplicate code and name is refused by the database and nothing is stored.
    void Poster();
    // The commune posted becomes the birth commune of the client being registered.
    void AffecterAuClient(TMdInscrireClient& inscription);
    // The row typed is dropped.
    void Abandonner();
};
