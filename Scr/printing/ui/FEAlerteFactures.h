#pragma once
#include "printing/ui/FEListe.h"

// "LISTE DES DEVIS ET FACTURES DONT LA DATE D'ECHEANCE EST DEPASSEE :": one row per entry of the
// overdue documents' list (the central module's CdsFacturesDVFAImp, invoices first, then quotes,
// as the overdue documents' routine fills it). A4 portrait, report QrEFactures, titled
// "Alertes factures".
class TFrmEAlerteFactures : public TFrmEListe {
    Q_OBJECT
public:
    TFrmEAlerteFactures(QObject* owner, bool noirEtBlanc, TDataSet& liste);
    rpt::Report* QrEFactures;

protected:
    TFrmEAlerteFactures(QObject* owner, bool noirEtBlanc, TDataSet& liste, bool pdf);
};

// The same report for its PDF.
class TFrmEAlerteFacturesPDF : public TFrmEAlerteFactures {
    Q_OBJECT
public:
    TFrmEAlerteFacturesPDF(QObject* owner, bool noirEtBlanc, TDataSet& liste);
};
