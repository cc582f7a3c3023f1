#pragma once
#include "printing/other/EditionAutreDocument.h"

#include <QString>
#include <optional>

class TDataSet;
class TMdBaseFactDev;
struct CompteEdition;

namespace rpt {
class Band;
class DataSetRowSource;
class Report;
} // namespace rpt

// The printed layout of a deposit invoice ("AC", a FACTACT row): the company and the client in the
// page header, the title, the reference table (number, date, client code, payment mode, client
// order), one line naming what the deposit is for with its amount, the payment terms (due date,
// mode, late-penalty rate), the bank details of a transfer, the totals, the stamps, the
// recovery-fee mention, and the footer's mentions with the tear-off coupon of an unpaid cheque.
//
// The caller keeps the deposit row (FACTACT with the client's name, CLI_RAISOC, and its
// civility code COD_CIV) and the row of the invoice it belongs to (FACTDEV; empty for a deposit
// of its own) open, builds the layout, prepares and outputs its report, and frees it. The
// account a transfer prints is chosen once, before the first preparation.
class TFrmEFactures_AC : public EditionAutreDocument {
    Q_OBJECT
public:
    TFrmEFactures_AC(QObject* owner, TDataSet& facture, TDataSet& acompte, bool noirEtBlanc, TMdBaseFactDev& central);
    ~TFrmEFactures_AC() override;

    rpt::Report* QRFactDevAC = nullptr;

    TDataSet* FQrFacture = nullptr; // the invoice of the deposit (FQrEntete)
    int FBasRecap = 0;
    QString FTypePaiement;
    bool FVirement = false;
    bool FImprimerBanque = false;
    QString FBanque, FRbaBanque, FRbaGuichet, FRbaCompte, FRbaCleRib, FRbaDomici, FRbaIban, FRbaBic;
    QString FLibAReception, FLibSolde, FLibNetAPayer, FLibModalites, FLibDatePaiement;

    void QRFactDevACBeforePrint();
    void ChargerLibellesLangue(bool traduit, const QString& codeLangue) override;
    void AfficherCadreReference(int bas);
    void AfficherReference();
    void AfficherTamponPaye();
    void AfficherPiedPage(bool papillon);
    void AfficherPiedPageSansAssurance(bool papillon);

protected:
    TFrmEFactures_AC(Variant variant, QObject* owner, TDataSet& facture, TDataSet& acompte, bool noirEtBlanc,
                     TMdBaseFactDev& central);

private:
    void concevoir();
    void concevoirRecap();
    void concevoirPied();
    QString facture(const char* nom) const;
    void remplirModalites();
    void remplirBanque();
    void remplirRecap();
    void remplirPied();
    void papillon();
    QString ligneSiret() const;
    // The account of a transfer deposit, asked once before the first preparation.
    void ChoisirCompte();
    std::unique_ptr<rpt::DataSetRowSource> sourceFacture_;
    std::unique_ptr<CompteEdition> compte_;
    bool compteChoisi_ = false;
};

// The PDF twin of the deposit invoice.
class TFrmEFactures_AC_PDF : public TFrmEFactures_AC {
    Q_OBJECT
public:
    TFrmEFactures_AC_PDF(QObject* owner, TDataSet& facture, TDataSet& acompte, bool noirEtBlanc,
                         TMdBaseFactDev& central);
};

// The deposit invoice's PDF that looks like the paper print.
class TFrmEFactures_ACIMPPDF : public TFrmEFactures_AC {
    Q_OBJECT
public:
    TFrmEFactures_ACIMPPDF(QObject* owner, TDataSet& facture, TDataSet& acompte, bool noirEtBlanc,
                           TMdBaseFactDev& central);
};
