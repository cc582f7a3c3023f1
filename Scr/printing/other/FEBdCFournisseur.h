#pragma once
#include "platform/core/Couleur.h"
#include "printing/common/CadreEdition.h"

#include <QObject>
#include <QPointer>
#include <memory>

class TDataSet;
class TMdBaseFactDev;

namespace rpt {
class Band;
class DataSetRowSource;
class Report;
} // namespace rpt

// The printed layout of a supplier order ("CF"): the company at the left of the page header, the
// supplier at the right, the number, date, supplier code and our customer number in a coloured
// strip; the lines; the delivery address and the totals; the edition date, SIRET, NAF and the
// page "n / N" in the footer. One form for paper, preview and PDF, always in French.
//
// The caller keeps the order's header (one FOU_BDC row with NUM_CLIENT, our number at the
// supplier) and its delivery address (its BDC_LIV row) open on the order, fills the central
// module's CdsLigFact with its lines, builds the layout, prepares and outputs its report, and frees
// it. Each preparation runs the fill (QRFactDevBeforePrint), which places every block again from
// its design places, so that two preparations give the same pages.
class TFrmEBdCFournisseur : public QObject {
    Q_OBJECT
public:
    TFrmEBdCFournisseur(QObject* owner, TDataSet& entete, TDataSet& livraison, bool noirEtBlanc,
                        TMdBaseFactDev& central);
    ~TFrmEBdCFournisseur() override;

    rpt::Report* QRFactDev = nullptr;

    double FMontantNet = 0;    // the net after the global discount
    double FMontantRemise = 0; // the global discount's amount; 0 without one
    TColor FCouleurDocument = 0;
    TColor FCouleurTexte = 0;
    int FNbLignesEntete = 0;
    bool FNoirEtBlanc = false;
    bool FRemiseLigne = false;
    int FBasEntete = 0;

    void QRFactDevBeforePrint();
    // Places the company's address and contact lines from top; sets FBasEntete.
    void AfficherBlocEntreprise(int top, bool compact);
    // Places the delivery lines in the summary from top and sizes their frame.
    void AfficherAdresseLivraison(int top, bool compact);

    rpt::Element* Controle(const QString& nom) const { return cadre_.Controle(nom); }

private:
    void concevoir();
    QFont police(qreal points, bool gras = false, bool italique = false, bool souligne = false) const;
    QString champ(const char* nom) const;
    void remplirEntreprise();
    void remplirFournisseur(int& haut);
    void remplirBandeau(int haut);
    void remplirColonnes();
    void remplirRecapitulatif();

    TDataSet* entete_;
    TDataSet* livraison_;
    TMdBaseFactDev* central_;
    CadreEdition cadre_;
    QPointer<rpt::Band> bandeEntete_, bandeColonnes_, bandeDetail_, bandeRecap_, bandePied_;
    std::unique_ptr<rpt::DataSetRowSource> lignes_, sourceEntete_, sourceLivraison_, sourceEntreprise_;
};

// The title's size in points by the length of the title taken from the numbering settings: it
// never grows past what fits its 72.8 mm label.
int TaillePoliceTitreBdc(int longueur);
