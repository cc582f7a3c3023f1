#pragma once
#include "platform/core/Couleur.h"
#include "printing/common/CadreEdition.h"
#include "printing/core/ChoixEdition.h"
#include "printing/ui/ReponsesEdition.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>

class TDataSet;
class TMdBaseFactDev;

namespace rpt {
class Band;
class DataSetRowSource;
class DataText;
class Element;
class Image;
class Label;
class Report;
class RichText;
class Shape;
} // namespace rpt

// The printed layouts of quotes ("DV"), customer orders ("BC") and invoices ("FA"): one A4 report,
// QRFactDev, whose bands and controls carry the names the fill addresses them by; the classes of
// the family (FEFacturesAE2.h…) differ only by their design and the points their fill treats
// apart. A layout serves one output of one document: its caller sets WTypeDoc, positions its four
// datasets on the document, fills CdsLigFact (MdBaseFactDev->ChargerLignesEdition) and makes its
// index current (the chooser, ChoixEditionDocument.h, does all of it), builds the layout,
// prepares its report once or more, outputs it, and frees it.
//
// Construction keeps the datasets, removes what never prints, chooses the entity and the
// language (the language choice may ask the user), writes the titles, captions and the texts the
// fill picks from, and the document's colour. Each preparation runs the fill
// (QRFactDevBeforePrint): header, company block, client address, references, line columns,
// recap, payment terms, bank details, mentions and footer; it removes what does not print, and a
// control removed stays removed for the life of the layout, so that a second preparation takes
// the same decisions. The account a transfer invoice prints is chosen once, before the first
// preparation, and only when the bank details will print.
class TFrmEFacture : public QObject {
    Q_OBJECT
public:
    ~TFrmEFacture() override;

    ClasseEdition Classe() const { return classe_; }
    rpt::Report* QRFactDev = nullptr;

    // --- the document (the caller's datasets, open and positioned on it)
    TDataSet* FEntete = nullptr;     // its FACTDEV row with the client's snapshot
    TDataSet* FOptions = nullptr;    // its FACTOPT row
    TDataSet* FTaxeSejour = nullptr; // its TAXE_SEJOUR row, with the calculated total MNT_TOTAL
    TDataSet* FClient = nullptr;     // its CLIENT row (a query with the parameter CLI_CODE)
    bool FNoirEtBlanc = false;
    TColor FCouleurDoc = 0;   // the colour of the document type
    TColor FCouleurTexte = 0; // a font colour readable on it

    // --- header and lines
    int FBasEntete = 0;      // running bottom of the page-header block
    int FNbLignesEntete = 0; // the company's header lines filled
    bool FRemiseLigne = false;
    QString FMentionSiret;

    // --- the texts of the language chosen, written once by TraduireDocument
    QString FLibAcompteVerse, FLibAcompteDemande, FLibRegleeLe, FLibAReception, FLibSolde, FLibNetAPayer,
        FLibDateLivraison, FLibDateValidite, FLibTotalNetTaxes, FLibDateCachet, FLibCachet, FLibRemise,
        FLibRemiseFid, FLibModalites, FLibDateEcheance, FLibEcheance, FLibNumContrat, FLibCouvGeo, FLibQteHr,
        FLibQuantite, FLibMentionRemise, FLibDebutContrat, FLibFinContrat, FLibContrat, FLibDevis, FLibBdc,
        FLibSsTotBiens, FLibSsTotServices, FLibHeaderBiens, FLibHeaderServices;
    QString FMentionRcs, FMentionRm, FMentionRcsRm;
    bool FAvecRcsRm = false;
    QString FPiedDocument;
    int FHauteurPiedFact = 0, FHauteurPiedDevis = 0, FHauteurPiedBdc = 0;

    // --- recap
    double FMntTotalNet = 0, FMntRemise = 0, FMntRemiseFid = 0;
    bool FRemiseDocument = false;
    double FMntRemiseMention = 0, FMntHorsRemise = 0, FPourcRemiseMention = 0;

    // --- payment terms and bank details
    QString FModePaiement;
    bool FPaiementVirement = false;
    bool FImprimerBanque = false;
    QString FBanque, FRbaBanque, FRbaGuichet, FRbaCompte, FRbaCleRib, FRbaDomici, FRbaIban, FRbaBic;
    int FBasModalites = 0, FBasRecapitulatif = 0;

    // --- the fill and its routines
    void QRFactDevBeforePrint();
    // Titles, captions and kept texts in French (traduit false) or from the LANGUAGE row of the
    // code; piedEntite keeps the entity footer bound by ChargerPiedDocument (French only).
    void TraduireDocument(bool traduit, bool piedEntite, const QString& codeLangue);
    // A draft invoice titled "FACTURE PROFORMA" whatever the setting: the files that keep a
    // year's documents never show a draft as a final invoice.
    void TitrerBrouillonProforma();
    // The entity the document prints for (ParamEntite), and its footer for another entity.
    void ChargerPiedDocument(bool entite, const QString& nomEntite);
    void AjusterTailleRaisonSociale(const QString& nom, int situation);
    int AfficherLignesActivite(int top, int left);
    void AfficherEntreprise(int top, bool complet);
    void SupprimerBlocEntreprise();
    void AfficherAdresseClient(int& position);
    void AfficherLibellesEntete(int basAdresse);
    void AfficherReferencesDocument();
    void AjusterHauteurEntete();
    void AjusterCPSiege();
    void AjusterCPFacturation();
    void AfficherEtatReglement();
    void PlacerTampons();
    void AfficherCadreTableau();
    void SupprimerLogo();
    void AfficherAcompte(int& top, int& rang, double montant, bool acompteVerse);
    void AjusterCadreModalites();
    void AjusterCadreRecap();
    void AjusterCadreRIB();
    void AfficherMentionsPied(bool papillon);
    void AfficherMentionsPiedSansAssurance(bool papillon);
    void SupprimerAssurance();
    void SupprimerPapillon();
    // Band events.
    void QrRemisePrint(QString& texte);
    void QRGroup1BeforePrint();
    void FooterBandBeforePrint();

    // A control of the layout by its name; null once removed. A name the design never had is a
    // programming error (std::logic_error), so that a misspelt name never passes for a removed
    // control.
    rpt::Element* Controle(const QString& nom) const;
    rpt::Band* Bande(const QString& nom) const;

protected:
    // entete, options, taxeSejour, client: the caller's datasets, open on the document; the
    // header needs DF_NUM and ENTITE_RAISOC. central: the central data module, whose numbering,
    // company, language and entity queries and line set (CdsLigFact) the layout reads. May ask the
    // language; raises the database's errors.
    TFrmEFacture(ClasseEdition classe, QObject* owner, TDataSet& entete, TDataSet& options,
                 TDataSet& taxeSejour, TDataSet& client, bool noirEtBlanc, TMdBaseFactDev& central);

private:
    // Design (FEFactureConception.cpp)
    void concevoir();
    void concevoirEntete();
    void concevoirColonnes();
    void concevoirDetail();
    void concevoirRecap();
    void concevoirPied();
    rpt::Label* libelle(rpt::Band* b, const char* nom, const QString& texte, qreal g, qreal h, qreal l,
                        qreal ht, const QFont& police, Qt::Alignment a = Qt::AlignLeft);
    rpt::DataText* donnee(rpt::Band* b, const char* nom, const char* champ, qreal g, qreal h, qreal l,
                          qreal ht, const QFont& police, Qt::Alignment a = Qt::AlignLeft,
                          const QString& image = {});
    rpt::Shape* forme(rpt::Band* b, const char* nom, qreal g, qreal h, qreal l, qreal ht);
    rpt::Image* image(rpt::Band* b, const char* nom, qreal g, qreal h, qreal l, qreal ht);
    rpt::RichText* riche(rpt::Band* b, const char* nom, const char* champ, qreal g, qreal h, qreal l,
                         qreal ht);
    void nommer(rpt::Element* e);
    // Fonts of the design, in points; the IMPPDF classes print a few of them larger.
    QFont police(qreal points, bool gras = false, bool italique = false) const;

    // Fill steps (FEFactureEntete.cpp, FEFactureRecap.cpp, FEFactureModalites.cpp)
    void remplirEntete();
    void remplirLogo();
    void remplirBlocEntreprise();
    void remplirColonnes();
    void remplirRecapitulatif();
    void remplirModalites();
    void remplirMentionsPapierPreImprime(bool papillon);
    // The account of a transfer invoice, asked once before the first preparation.
    void ChoisirCompte();

    // Helpers
    rpt::Label* L(const char* nom) const;
    rpt::Shape* S(const char* nom) const;
    rpt::RichText* R(const char* nom) const;
    rpt::Image* I(const char* nom) const;
    rpt::DataText* D(const char* nom) const;
    void supprimer(std::initializer_list<const char*> noms);
    QString type() const;                 // WTypeDoc
    QString champ(const char* nom) const; // a column of the header as text
    double reel(const TDataSet* ds, const char* nom) const;
    bool impression() const { return !EditionJumellePdf(classe_); } // the print classes and IMPPDF
    bool biensServices() const { return EditionBiensEtServices(classe_); }
    bool impPdf() const {
        return classe_ == ClasseEdition::AE2_IMPPDF || classe_ == ClasseEdition::AE3_IMPPDF;
    }
    // Places one row of the right column of the recap at top, coloured by its rank.
    // The caption and value are written when given (none: a discount of an unknown type, whose
    // row is placed and coloured only).
    void placerLigneRecap(const char* forme, const char* legende, const char* valeur, int& top, int& rang,
                          const std::optional<QString>& legendeTexte,
                          const std::optional<QString>& valeurTexte, int decalageForme = 0);
    void placerMentions(bool assurance, bool papillon);

    ClasseEdition classe_;
    TMdBaseFactDev* central_;
    CadreEdition cadre_;
    QPointer<rpt::Band> bandeEntete_, bandeColonnes_, bandeDetail_, bandeEnfant_, bandePiedGroupe_,
        bandeRecap_, bandePied_;
    std::unique_ptr<rpt::DataSetRowSource> lignes_, entete_;
    // The account chosen before the first preparation; none when no bank block prints.
    std::optional<CompteEdition> compte_;
    bool compteChoisi_ = false;
    bool traduit_ = false;
};
