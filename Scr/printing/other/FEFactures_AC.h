#pragma once
#include "platform/core/Couleur.h"
#include "printing/common/CadreEdition.h"
#include "printing/other/DessinDocument.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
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
class TFrmEFactures_AC : public QObject {
    Q_OBJECT
public:
    TFrmEFactures_AC(QObject* owner, TDataSet& facture, TDataSet& acompte, bool noirEtBlanc, TMdBaseFactDev& central);
    ~TFrmEFactures_AC() override;

    Variant Genre() const { return variant_; }
    rpt::Report* QRFactDevAC = nullptr;

    TDataSet* FQrEntete = nullptr;  // the deposit
    TDataSet* FQrFacture = nullptr; // its invoice
    bool FNoirEtBlanc = false;
    TColor FCouleurDocument = 0;
    TColor FCouleurTexte = 0;
    int FBasEntete = 0;
    int FNbLignesEntete = 0;
    int FBasRecap = 0;
    QString FTypePaiement;
    bool FVirement = false;
    bool FImprimerBanque = false;
    QString FBanque, FRbaBanque, FRbaGuichet, FRbaCompte, FRbaCleRib, FRbaDomici, FRbaIban, FRbaBic;
    QString FLibAReception, FLibSolde, FLibNetAPayer, FLibModalites, FLibDatePaiement, FLibNumContrat, FLibCouvGeo;
    QString FMentionRcs, FMentionRm, FMentionRcsRm, FTexteSiret;
    bool FAvecImmatriculation = false;

    void QRFactDevACBeforePrint();
    void ChargerLibellesLangue(bool traduit, const QString& codeLangue);
    void AfficherCadreReference(int bas);
    void AfficherReference();
    void AfficherTamponPaye();
    void AfficherPiedPage(bool papillon);
    void AfficherPiedPageSansAssurance(bool papillon);

    rpt::Element* Controle(const QString& nom) const { return cadre_.Controle(nom); }
    rpt::Band* Bande(const QString& nom) const;

protected:
    TFrmEFactures_AC(Variant variant, QObject* owner, TDataSet& facture, TDataSet& acompte, bool noirEtBlanc,
                     TMdBaseFactDev& central);

private:
    void concevoir();
    void concevoirRecap();
    void concevoirPied();
    QString champ(const char* nom) const;
    QString facture(const char* nom) const;
    void remplirModalites();
    void remplirBanque();
    void remplirRecap();
    void remplirPied();
    void papillon();
    QString ligneSiret() const;
    // The account of a transfer deposit, asked once before the first preparation.
    void ChoisirCompte();
    bool impression() const { return variant_ != Variant::PdfTwin; }

    Variant variant_;
    TMdBaseFactDev* central_;
    CadreEdition cadre_;
    QPointer<rpt::Band> bandeEntete_, bandeColonnes_, bandeDetail_, bandeRecap_, bandePied_;
    std::unique_ptr<rpt::DataSetRowSource> sourceEntete_, sourceFacture_;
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
