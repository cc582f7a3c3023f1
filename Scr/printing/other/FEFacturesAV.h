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

// The printed layout of a credit note ("AV"): the company at the left of the page header, the
// client's billing and head-office addresses at the right, the title, the paid and duplicate
// stamps, the reference table (number, date, client code, refund mode and date), the reference and
// comment lines; one band per line; the summary with the refund terms and the amounts; the
// footer with the insurance, VAT, registration and SIRET mentions, the edition date and the page
// "n / N".
//
// The caller keeps the credit note's header (its FACTDEV row), options (FACTOPT), tourist tax
// (with MNT_TOTAL) and refund query (MNT_REMBOURSE of its CLI_AVOIR rows, parameter DF_AVOIR)
// open, fills the central module's CdsLigFact with its lines, builds the layout, prepares and
// outputs its report, and frees it. Every figure is computed from the printed credit note's own
// rows, never from the document another window opened last. Each preparation runs the fill
// (QRFactDevBeforePrint), which places every block again, so two preparations give the same pages.
class TFrmEFactureAV : public EditionAutreDocument {
    Q_OBJECT
public:
    TFrmEFactureAV(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& taxeSejour,
                   TDataSet& remboursement, bool noirEtBlanc, TMdBaseFactDev& central);
    ~TFrmEFactureAV() override;

    rpt::Report* QRFactDev = nullptr;

    TDataSet* FQrOptions = nullptr;
    TDataSet* FQrTaxeSejour = nullptr;
    TDataSet* FQrRemboursement = nullptr;

    // the texts of the language chosen, written once in the constructor
    QString FLibRemise, FLibRemiseFid, FLibModalites, FLibDateRemb, FLibQteHr, FLibQuantite, FLibMentionRemise;

    // the figures of the last preparation
    double FMontantAvoir = 0;
    double FMontantRemise = 0;
    double FMontantRemiseFid = 0;
    double FTotalRemise = 0;
    double FMontantHorsRemise = 0;
    bool FRemiseLigne = false;
    bool FRemiseGlobale = false;
    QString FMentionRemise;

    void QRFactDevBeforePrint();
    void ChargerLibellesLangue(bool traduit, const QString& codeLangue) override;
    void AfficherCadreReference(int bas);
    void AfficherTamponPaye();
    void AfficherReferenceCommentaire();
    void AjusterHauteurEntete();
    void AfficherPiedPage(bool assurance);

protected:
    TFrmEFactureAV(Variant variant, QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& taxeSejour,
                   TDataSet& remboursement, bool noirEtBlanc, TMdBaseFactDev& central);

private:
    void concevoir();
    void concevoirEntete();
    void concevoirLignes();
    void concevoirRecap();
    void concevoirPied();
    void remplirColonnes();
    void remplirRecapitulatif();
    // The invoice the credit note cancels (its CLI_AVOIR row), empty when none is recorded.
    QString factureAnnulee() const;
    QPointer<rpt::Band> bandeEnfant_;
    std::unique_ptr<rpt::DataSetRowSource> lignes_;
};

// The PDF twin of the credit note.
class TFrmEFacturesAV_PDF : public TFrmEFactureAV {
    Q_OBJECT
public:
    TFrmEFacturesAV_PDF(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& taxeSejour,
                        TDataSet& remboursement, bool noirEtBlanc, TMdBaseFactDev& central);
};

// The credit note's PDF that looks like the paper print.
class TFrmEFacturesAV_IMPPDF : public TFrmEFactureAV {
    Q_OBJECT
public:
    TFrmEFacturesAV_IMPPDF(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& taxeSejour,
                           TDataSet& remboursement, bool noirEtBlanc, TMdBaseFactDev& central);
};
