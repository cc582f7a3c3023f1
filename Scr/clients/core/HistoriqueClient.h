#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

class TClientDataSet;
class TMdClient;
class TSQuery;

// The whole history is the period from 01/01/2009 to now; a start on that day means "all".
QDateTime DebutHistoriqueComplet();

// What a client has done with the business, in memory: its documents and deposit invoices over a
// period (CdsFactClient, in date order), the dashboard figures of the client (CdsTablBord, one
// row), and the articles it bought (CdsArticleClient, one row per article, and
// CdsArticleClientFFE, one summary row). The client data module holds one and the history, card
// and articles windows read its datasets in place; each computation replaces their rows.
class THistoriqueClient : public QObject {
    Q_OBJECT
public:
    explicit THistoriqueClient(QObject* parent = nullptr);

    TClientDataSet* CdsFactClient = nullptr;
    TClientDataSet* CdsTablBord = nullptr;
    TClientDataSet* CdsArticleClient = nullptr;
    TClientDataSet* CdsArticleClientFFE = nullptr;
    TSQuery* QrFacture = nullptr;
    TSQuery* QrFactAct = nullptr;
    TSQuery* QrArtClient = nullptr;
    TSQuery* QrArtClientFFE = nullptr;

    // The client's documents and figures over [debut, fin] (whole days); with nonReglees only the
    // invoices and deposits awaiting payment and the credit notes not refunded count. Gives the
    // client's balance (credit notes not refunded less invoices awaiting payment, each for its
    // rest), or nothing after telling "Aucun historique pour ce client" when the period holds no
    // document of the client.
    std::optional<double> HistoriqueClient(const QString& cliCode, const QDateTime& debut,
                                           const QDateTime& fin, bool nonReglees);

    // The articles the client bought on its invoices, less its credit notes, and its totals of
    // costs, fees and discounts. False, after the error box "Aucun historique pour ce client",
    // when it bought nothing.
    bool ChargerArticlesClient(const QString& cliCode);

    // The lines of a quote, order, invoice or credit note into the central module's line dataset
    // CdsLigFact, with their net and discount amounts, as its printed layouts read them.
    void PreparerLignesApercu(const QString& dfNum, const QString& dfType);

private:
    void AjouterDocuments(bool nonReglees);
    void AjouterAcomptes(bool nonReglees);
    void RemplirTableauBord(const QString& cliCode, const QDateTime& debut, const QDateTime& fin,
                            bool nonReglees);

    TSQuery* QrSolde = nullptr;
};

// The history computation of a client module, whose history datasets it fills.
THistoriqueClient& HistoriqueModuleClient(TMdClient& md);
