#pragma once
#include <QDate>
#include <QString>
#include <optional>

// The bank commission of a payment mode (COMMISSION_BQE) booked by CALCULER_COMMISSION into the
// expenses book, inside the payment's own transaction but behind a savepoint: when the
// procedure fails, only its work is undone and the payment is still committed. The invoices'
// and the deposits' cash-in share it.
struct CommissionPaiement {
    std::optional<double> montant; // WMONTANT_COMMISSION, when the mode has a commission row
    QString erreur;                // the procedure's failure, empty when it ran
};
struct MouvementCommission {
    QString mode; // RC_PAIEMENT
    QDate date;
    QString numero; // the document paid
    int exercice = 0;
    double montant = 0;
    QString banque;
};
// Runs inside an open transaction of the principal connection; nothing when the mode has no
// commission row.
CommissionPaiement CommissionDansTransaction(const MouvementCommission& m);
// After the commit: the commission booked, or the failure to type it by hand.
void AnnoncerCommission(const CommissionPaiement& c);
