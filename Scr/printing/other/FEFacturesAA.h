#pragma once
#include "printing/other/EditionAutreDocument.h"

#include <QString>
#include <memory>

class TDataSet;
class TMdBaseFactDev;

namespace rpt {
class Band;
class DataSetRowSource;
class Report;
} // namespace rpt

// The printed layout of a credit note on a deposit ("AA", a FACTDEV row): the company and the
// client in the page header, the title, the refund stamp, the reference table (number, date,
// client code, refund mode and date) and the reference; one line naming the credit note with its
// amount; the refund terms and the amounts (total, credit note, refunded, left to refund) with the
// duplicate stamp; the footer's mentions.
//
// The caller keeps the credit note's row and its refund query (MNT_REMBOURSE of CLI_AVOIR, one
// parameter DF_AVOIR, which the layout sets and opens at each preparation) open, builds the
// layout, prepares and outputs its report, and frees it.
class TFrmEFactureAA : public EditionAutreDocument {
    Q_OBJECT
public:
    TFrmEFactureAA(QObject* owner, TDataSet& entete, TDataSet& remboursement, bool noirEtBlanc,
                   TMdBaseFactDev& central);
    ~TFrmEFactureAA() override;

    rpt::Report* QRFactDevAA = nullptr;

    TDataSet* FQrRemboursement = nullptr;
    // What the summary printed: the credit note's amount, refunded, left to refund.
    double FMontantAvoir = 0, FRembourse = 0, FARembourser = 0;

    void QRFactDevAABeforePrint();
    void ChargerLibellesLangue(bool traduit, const QString& codeLangue) override;
    void AfficherCadreReference(int bas);
    void AfficherReference();
    void AfficherPiedPage(bool assurance);

protected:
    TFrmEFactureAA(Variant variant, QObject* owner, TDataSet& entete, TDataSet& remboursement, bool noirEtBlanc,
                   TMdBaseFactDev& central);

private:
    void concevoir();
    void concevoirRecap();
    void concevoirPied();
    void remplirRecap();
};

// The PDF twin of the credit note on a deposit.
class TFrmEFactureAA_PDF : public TFrmEFactureAA {
    Q_OBJECT
public:
    TFrmEFactureAA_PDF(QObject* owner, TDataSet& entete, TDataSet& remboursement, bool noirEtBlanc,
                       TMdBaseFactDev& central);
};

// The credit note on a deposit's PDF that looks like the paper print.
class TFrmEFactureAAIMPPDF : public TFrmEFactureAA {
    Q_OBJECT
public:
    TFrmEFactureAAIMPPDF(QObject* owner, TDataSet& entete, TDataSet& remboursement, bool noirEtBlanc,
                         TMdBaseFactDev& central);
};
