#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class TSQuery;
class TSDataSource;

// The registered clients' data module (TMdClientAICI): the list of the clients registered for
// the immediate advance with the state of their URSSAF account, and the registration record of
// one of them. The window never writes CLI_SAP: every state comes from the status calls.

// The readable state of a stored account code ("PARTICULIER_BLOQUE": "4 - Compte bloqué"); empty
// for an unknown or empty code.
QString LibelleEtatCompte(const QString& statutCodeDp);

class TMdClientAICI : public QObject {
    Q_OBJECT
public:
    explicit TMdClientAICI(QObject* parent = nullptr);

    // The list: code, name, postal code, commune, the stored state, and the calculated COMPTE
    // ("T" for an account "OK") and CODE_STATUT (LibelleEtatCompte).
    TSQuery* QrClient;
    // Every column of CLI_SAP for one client.
    TSQuery* QrCliSAP;
    TSDataSource* DsClient;
    TSDataSource* DsCliSAP;

    // The list statement with its two slots, %1 the search filter and %2 the order clause.
    static QString ModeleListe();
    // The order clause of a column's field, in the direction given: the shown state sorts by the
    // stored code, the account box by the stored state. An unknown field sorts by code.
    static QString ClauseTri(const QString& champ, bool descendant);

    // The list again: the code containing `code` whatever its case, the name containing
    // `raisoc` in lower case (each only when not blank, matched literally), in the order given;
    // on its first row.
    void Recherche(const QString& code, const QString& raisoc, const QString& ordre);
    // The list read again, on the client `cliCode` when it is still listed, else on its first row.
    void Rafraichir(const QString& cliCode);
    // The client codes of the list, in its order.
    QStringList CodesListe() const;
    // The registration record of a client.
    void LireCliSAP(const QString& cliCode);

private:
    QString code_, raisoc_, ordre_;
};
