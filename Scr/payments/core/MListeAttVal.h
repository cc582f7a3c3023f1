#pragma once
#include <QObject>
#include <QString>

class TSDataSource;
class TSQuery;

// "Liste des factures en attente de validation": the invoices still in draft (unpaid, not
// cancelled) of the current fiscal year and those before it, and the draft deposit invoices of
// invoices neither paid nor cancelled, each with its total and its tourist tax, for every trading
// entity or one.
class TMdListeAttVal : public QObject {
    Q_OBJECT
public:
    explicit TMdListeAttVal(QObject* parent = nullptr);

    // DF_NUM, DF_TYPE, DF_TYPE_LIB ("Facture", "Acompte"), DF_REF, DF_DATE, CLI_RAISOC, DF_MONTANT,
    // CLI_CODE, REM_FID; by date, then number. The amounts are computed by the one query.
    TSQuery* TblFactures;
    TSDataSource* DsFactures;

    // entite: a trading name, or "TOUTES" (or empty) for every one. Returns the total listed.
    double Charger(int exercice, const QString& entite);
};
