#pragma once
#include "platform/core/Couleur.h"
#include "printing/common/CadreEdition.h"
#include "printing/other/DessinDocument.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class TDataSet;
class TMdBaseFactDev;
class TParamEntite;
class TParamGeneraux;

namespace rpt {
class Band;
class DataSetRowSource;
class Report;
} // namespace rpt

// The captions of the language a document prints in: the language row's column when the document
// is translated, else the French the layout gives.
struct LangueDocument {
    CadreEdition& cadre;
    const TDataSet& langue;
    bool traduit;

    QString tr(const char* colonne, const QString& francais) const;
    // the title and the mandatory mentions never print blank: an empty column gives the French
    QString obligatoire(const char* colonne, const QString& francais) const;
    // the label's text, when the layout has that label
    void ecrire(const char* nom, const QString& texte) const;
    // a label that keeps its design caption in French
    void traduire(const char* nom, const char* colonne) const;
};

// What the layouts of the credit notes, the deposits, the credit notes on a deposit and the
// contracts share: the variant, the frame and its report, the document's row, its colours, the
// header's measures and the footer's mentions read in the document's language. Each layout draws
// its own bands and fills them; the steps every construction takes in the same order are here.
class EditionAutreDocument : public QObject {
    Q_OBJECT
public:
    ~EditionAutreDocument() override;

    Variant Genre() const { return variant_; }

    TDataSet* FQrEntete = nullptr;
    bool FNoirEtBlanc = false;
    TColor FCouleurDocument = 0;
    TColor FCouleurTexte = 0;
    int FBasEntete = 0;
    int FNbLignesEntete = 0;
    QString FLibNumContrat, FLibCouvGeo;
    QString FMentionRcs, FMentionRm, FMentionRcsRm, FTexteSiret;
    bool FAvecImmatriculation = false;

    virtual void ChargerLibellesLangue(bool traduit, const QString& codeLangue) = 0;

    rpt::Element* Controle(const QString& nom) const { return cadre_.Controle(nom); }
    rpt::Band* Bande(const QString& nom) const;

protected:
    // The object's name by the variant: paper, PDF twin, paper-look PDF.
    EditionAutreDocument(Variant variant, QObject* owner, TMdBaseFactDev& central, const char* nomImpression,
                         const char* nomPdf, const char* nomImpPdf);

    // The document's row and its source, the report's title from the row's column.
    void lierEntete(TDataSet& entete, const char* colonneTitre);
    // The entity and the language chosen, their captions loaded; the document's colour (the
    // entity's when it has its own settings, else the company's) and the text colour on it.
    void choisirLangueEtCouleurs(bool noirEtBlanc, TColor (TParamEntite::*couleurEntite)() const,
                                 TColor (TParamGeneraux::*couleurGenerale)() const);
    // The footer's registration mentions in the language read (pre-printed paper may leave one out).
    void lireImmatriculation(const TDataSet& langue, bool traduit);
    // The company's SIRET and activity code as the footer prints them (the PDF twin's own form).
    void lireSiret(bool jumellePdf);
    // The footer without coupon, on the registration read and the insurance captions.
    void placerPiedSansCoupon(bool assurance, const QString& ligneSiret);

    // The document's colour and the text on it; white and black in black and white.
    QColor couleurFond() const;
    QColor couleurTexteFond() const;

    QString champ(const char* nom) const;
    bool impression() const { return variant_ != Variant::PdfTwin; }

    Variant variant_;
    TMdBaseFactDev* central_;
    CadreEdition cadre_;
    QPointer<rpt::Band> bandeEntete_, bandeColonnes_, bandeDetail_, bandeRecap_, bandePied_;
    std::unique_ptr<rpt::DataSetRowSource> sourceEntete_;
};
