#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>

class TSQuery;

// The batch of a year's documents: every invoice, deposit invoice, credit note and credit note on
// a deposit of one calendar year, client by client, read from the database for their PDF files.

// The year the batch window was given: a whole number from 1900 to 9999, blanks around it allowed.
std::optional<int> AnneeLot(const QString& texte);
inline const QString kAnneeLotInvalide = QStringLiteral("L'année saisie n'est pas valide");

// A calendar year as the documents are selected by it: from 1 January at midnight to the next
// 1 January excluded, so that a document dated 31 December at any hour belongs to it.
struct PeriodeLot {
    QDateTime Debut, Fin; // Fin excluded
};
PeriodeLot PeriodeAnnee(int annee);

// How many documents of each kind a client has in the period.
struct CompteLot {
    int Factures = 0, Acomptes = 0, Avoirs = 0, AvoirsAcomptes = 0;
    int Total() const { return Factures + Acomptes + Avoirs + AvoirsAcomptes; }
};

// The datasets of one run, opened client by client and document by document; each is the dataset
// a layout reads (the header, the options, the tourist tax with its total, the client, the deposit
// with its invoice, the refunds of a credit note).
class TDonneesLot : public QObject {
    Q_OBJECT
public:
    explicit TDonneesLot(QObject* parent = nullptr);
    ~TDonneesLot() override;

    TSQuery* QrClient;       // CLIENT of :CLI_CODE
    TSQuery* QrFactures;     // the client's invoices of the period, by number
    TSQuery* QrAcomptes;     // the client's deposits of the period on an invoice: DF_NUM, DF_FACT_ASS
    TSQuery* QrFactureAC;    // one deposit with its invoice's client name, entity and order reference
    TSQuery* QrAvoirs;       // the client's credit notes of the period
    TSQuery* QRAvoirsAcpt;   // the client's credit notes on deposits of the period tied to a deposit
    TSQuery* QrFacture;      // one document by DF_NUM and DF_TYPE
    TSQuery* TblFactOpt;     // FACTOPT of a document
    TSQuery* TblTaxeSejour;  // TAXE_SEJOUR of a document, with its total MNT_TOTAL
    TSQuery* QrAvoirRbt_Edt; // the refunds (CLI_AVOIR) of :DF_AVOIR

    CompteLot Compter(const QString& cliCode, const PeriodeLot& periode);
    void OuvrirClient(const QString& cliCode);
    void OuvrirFactures(const QString& cliCode, const PeriodeLot& periode);
    void OuvrirAcomptes(const QString& cliCode, const PeriodeLot& periode);
    void OuvrirAvoirs(const QString& cliCode, const PeriodeLot& periode);
    void OuvrirAvoirsAcomptes(const QString& cliCode, const PeriodeLot& periode);
    // The options and the tourist tax of a document of that type and fiscal year.
    void OuvrirOptions(const QString& dfNum, const QString& dfType, int exercice);
    // A deposit alone (QrFactureAC) and its invoice (QrFacture).
    void OuvrirAcompte(const QString& numAcompte, const QString& numFacture, const QString& cliCode);
    void OuvrirDocument(const QString& dfNum, const QString& dfType);
    void OuvrirRemboursements(const QString& dfAvoir);

private:
    TSQuery* requete(const char* nom, const QString& sql);
    TSQuery* qrCompte_;
};
