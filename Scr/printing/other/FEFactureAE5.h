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

// The printed layout of a subscription contract ("CO"): the company at the left of the page
// header, the client's address at the right, the title, the reference table (number, client
// code, start and end of the contract), the reference and comment lines; one band per line; the
// summary with the contract's terms (start, last and next invoice, type, periodicities, payment
// mode), the amounts and the contract's footer text; the footer with the insurance, VAT,
// registration and SIRET mentions, the edition date and the page "n / N".
//
// The caller keeps the contract's row (CONTRATS), its options (FACTOPT "CO") and its client
// (CLIENT, parameter CLI_CODE) open, fills the central module's CdsLigFact with its lines
// (ChargerLignesContratEdition), builds the layout, prepares and outputs its report, and frees
// it. Every figure is computed from the printed contract's own rows. Each preparation runs the
// fill (QRFactDevBeforePrint), which places every block again, so two preparations give the same
// pages.
class TFrmEFactureAE5 : public EditionAutreDocument {
    Q_OBJECT
public:
    TFrmEFactureAE5(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& client, bool noirEtBlanc,
                    TMdBaseFactDev& central);
    ~TFrmEFactureAE5() override;

    rpt::Report* QRFactDev = nullptr;

    TDataSet* FQrOptions = nullptr;
    TDataSet* FQrClient = nullptr;
    int FHauteurPied = 0;

    // the texts of the language chosen, written once in the constructor
    QString FLibTotalNet, FLibRemise, FLibModalites, FLibQteHr, FLibQuantite, FLibMentionRemise;

    // the figures of the last preparation
    double FMontantNet = 0;
    double FMontantRemise = 0;
    double FTotalRemise = 0;
    double FMontantHorsRemise = 0;
    bool FRemiseLigne = false;
    bool FRemiseGlobale = false;
    QString FMentionRemise;

    void QRFactDevBeforePrint();
    void ChargerLibellesLangue(bool traduit, const QString& codeLangue) override;
    void AfficherCadreReference(int posClient);
    void AfficherReferenceCommentaire();
    void AfficherPiedPage(bool assurance);

protected:
    TFrmEFactureAE5(Variant variant, QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& client,
                    bool noirEtBlanc, TMdBaseFactDev& central);

private:
    void concevoir();
    void concevoirEntete();
    void concevoirLignes();
    void concevoirRecap();
    void concevoirPied();
    void remplirColonnes();
    void remplirRecapitulatif();
    void remplirModalites();
    QPointer<rpt::Band> bandeEnfant_;
    std::unique_ptr<rpt::DataSetRowSource> lignes_, sourcePied_;
    // the footer text's row: the entity's, the language's or the numbering row
    TDataSet* piedSource_ = nullptr;
    QString piedColonne_;
};

// The contract's PDF that looks like the paper print.
class TFrmEFactureAE5_IMPPDF : public TFrmEFactureAE5 {
    Q_OBJECT
public:
    TFrmEFactureAE5_IMPPDF(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& client,
                           bool noirEtBlanc, TMdBaseFactDev& central);
};

// The PDF twin of the contract.
class TFrmEFactureAE5_PDF : public TFrmEFactureAE5 {
    Q_OBJECT
public:
    TFrmEFactureAE5_PDF(QObject* owner, TDataSet& entete, TDataSet& options, TDataSet& client, bool noirEtBlanc,
                        TMdBaseFactDev& central);
};
