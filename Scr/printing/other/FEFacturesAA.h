#pragma once
#include "platform/core/Couleur.h"
#include "printing/common/CadreEdition.h"
#include "printing/other/DessinDocument.h"

#include <QObject>
#include <QPointer>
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
class TFrmEFactureAA : public QObject {
    Q_OBJECT
public:
    TFrmEFactureAA(QObject* owner, TDataSet& entete, TDataSet& remboursement, bool noirEtBlanc,
                   TMdBaseFactDev& central);
    ~TFrmEFactureAA() override;

    Variant Genre() const { return variant_; }
    rpt::Report* QRFactDevAA = nullptr;

    TDataSet* FQrEntete = nullptr;
    TDataSet* FQrRemboursement = nullptr;
    bool FNoirEtBlanc = false;
    TColor FCouleurDocument = 0;
    TColor FCouleurTexte = 0;
    int FBasEntete = 0;
    int FNbLignesEntete = 0;
    QString FLibNumContrat, FLibCouvGeo;
    QString FMentionRcs, FMentionRm, FMentionRcsRm, FTexteSiret;
    bool FAvecImmatriculation = false;
    // What the summary printed: the credit note's amount, refunded, left to refund.
    double FMontantAvoir = 0, FRembourse = 0, FARembourser = 0;

    void QRFactDevAABeforePrint();
    void ChargerLibellesLangue(bool traduit, const QString& codeLangue);
    void AfficherCadreReference(int bas);
    void AfficherReference();
    void AfficherPiedPage(bool assurance);

    rpt::Element* Controle(const QString& nom) const { return cadre_.Controle(nom); }
    rpt::Band* Bande(const QString& nom) const;

protected:
    TFrmEFactureAA(Variant variant, QObject* owner, TDataSet& entete, TDataSet& remboursement, bool noirEtBlanc,
                   TMdBaseFactDev& central);

private:
    void concevoir();
    void concevoirRecap();
    void concevoirPied();
    QString champ(const char* nom) const;
    void remplirRecap();
    bool impression() const { return variant_ != Variant::PdfTwin; }

    Variant variant_;
    TMdBaseFactDev* central_;
    CadreEdition cadre_;
    QPointer<rpt::Band> bandeEntete_, bandeColonnes_, bandeDetail_, bandeRecap_, bandePied_;
    std::unique_ptr<rpt::DataSetRowSource> sourceEntete_;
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
