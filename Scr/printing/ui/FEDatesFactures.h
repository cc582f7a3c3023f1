#pragma once
#include "printing/ui/FEListe.h"

// "LISTE DES FACTURES ENTRE LE <start> ET LE <end>": the invoices and credit notes of a period,
// one row per document of the invoice-period screen's list (FACTDEV with its civility, newest
// first), which stays open while the report prints. The print layout frames its "Validée" and
// "Annulée" boxes; the PDF twin prints their "X" alone. A4 landscape, report QrEDatesFactures,
// titled "Liste des factures".
class TFrmEDatesFactures : public TFrmEListe {
    Q_OBJECT
public:
    // The two dates as they print ("DD/MM/YYYY").
    TFrmEDatesFactures(QObject* owner, bool noirEtBlanc, const QString& dateDebut, const QString& dateFin,
                       TDataSet& factures);
    rpt::Report* QrEDatesFactures;
    QString FDateDebutTexte, FDateFinTexte;

protected:
    TFrmEDatesFactures(QObject* owner, bool noirEtBlanc, const QString& dateDebut, const QString& dateFin,
                       TDataSet& factures, bool pdf);
    void remplir() override; // QrEDatesFacturesBeforePrint

private:
    void QrBandDetailBeforePrint();
    TDataSet* factures_;
};

class TFrmEDatesFacturesPDF : public TFrmEDatesFactures {
    Q_OBJECT
public:
    TFrmEDatesFacturesPDF(QObject* owner, bool noirEtBlanc, const QString& dateDebut, const QString& dateFin,
                          TDataSet& factures);
};
