#pragma once
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

class TSQuery;

// The invoices a payment request may take (TMdDdeLstFacturesSP, the invoice picker's data): the
// client's invoices of a period, not settled, not cancelled, with a personal-services line and
// in no request yet; and the check of one invoice's service lines against their interventions.

// The picker's statement, its parameters :CLI_CODE, :DATE_DEB and :DATE_FIN (both days included),
// the highest number first.
extern const QString kSqlFacturesDemande;

class TMdDdeLstFacturesSP : public QObject {
    Q_OBJECT
public:
    explicit TMdDdeLstFacturesSP(QObject* parent = nullptr);

    TSQuery* TblLigDF; // the personal-services lines of an invoice with their interventions' total

    // The picker's list again: the client's invoices of the period, on their first row.
    static void Recherche_Factures(TSQuery& liste, const QString& cliCode, const QDate& debut,
                                   const QDate& fin);

    // "VERIFIER": the invoice's interventions brought in step with their lines (its failure goes on
    // to the caller), then each personal-services line's quantity against its
    // interventions' total, at the cent; the log of the check (log_erreurs_SP-…), its path and the
    // errors found.
    struct Verification {
        QString fichier;
        int erreurs = 0;
    };
    Verification Verifier(const QString& numFacture, const QString& type, const QDateTime& moment);
};
