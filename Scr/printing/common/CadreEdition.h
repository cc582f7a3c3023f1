#pragma once
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <initializer_list>

class TDataSet;

namespace rpt {
class Band;
class DataText;
class Element;
class Image;
class Label;
class Report;
class RichText;
class RowSource;
class Shape;
} // namespace rpt

// The controls of one document layout: made at their design places (report pixels from the
// band's top left corner) under the names the fill addresses them by, and found again by name.
// A removed control is found as null; a name the design never had is a programming error
// (std::logic_error), so that a misspelt name never passes for a removed control.
class QObject;

class CadreEdition {
public:
    void setReport(rpt::Report* report) { report_ = report; }
    rpt::Report* report() const { return report_; }
    // The report of a document's layout, owned by owner: A4 portrait, margins 8 × 5 mm, printed
    // even without rows, the page header on the first page and the footer on the last.
    rpt::Report* creerRapport(QObject* owner, const QString& nom);

    rpt::Label* libelle(rpt::Band* b, const char* nom, const QString& texte, qreal g, qreal h, qreal l,
                        qreal ht, const QFont& police, Qt::Alignment a = Qt::AlignLeft);
    rpt::DataText* donnee(rpt::Band* b, const char* nom, const char* champ, qreal g, qreal h, qreal l,
                          qreal ht, const QFont& police, Qt::Alignment a = Qt::AlignLeft,
                          const QString& image = {});
    rpt::Shape* forme(rpt::Band* b, const char* nom, qreal g, qreal h, qreal l, qreal ht);
    rpt::Image* image(rpt::Band* b, const char* nom, qreal g, qreal h, qreal l, qreal ht);
    rpt::RichText* riche(rpt::Band* b, const char* nom, const char* champ, qreal g, qreal h, qreal l,
                         qreal ht);
    // A control made elsewhere that the fill reaches by its name.
    void nommer(rpt::Element* e);

    rpt::Element* Controle(const QString& nom) const;
    // Whether the design has a control of that name (removed since or not): the frame routines
    // shared by layouts that do not all carry the same stamps.
    bool Dessine(const QString& nom) const { return noms_.contains(nom); }
    rpt::Label* L(const char* nom) const;
    rpt::Shape* S(const char* nom) const;
    rpt::RichText* R(const char* nom) const;
    rpt::Image* I(const char* nom) const;
    rpt::DataText* D(const char* nom) const;
    void supprimer(std::initializer_list<const char*> noms);

private:
    rpt::Report* report_ = nullptr;
    QSet<QString> noms_;
    // The controls found by name so far: a layout looks its controls up hundreds of times per
    // preparation, and a removed one clears itself.
    mutable QHash<QString, QPointer<rpt::Element>> trouves_;
};

// The design's millimetres in report pixels (96 per inch), as the layouts' form tables give them.
qreal UnitesMm(qreal mm);
// A column of a dataset's current row: empty (0) for a closed or empty dataset, a column it does
// not have or a null value.
QString ChampTexte(const TDataSet* ds, const char* colonne);
double ChampReel(const TDataSet* ds, const char* colonne);

// --- The company's side of the page header, shared by every layout

// The company name "LblEntRaisoc" sized by its length; situation 0 beside a logo, 4 without:
// any other situation leaves the design's size.
void AjusterTailleRaisonSociale(const CadreEdition& cadre, const QString& nom, int situation);

// The company's three activity lines "LblActiviteLig1" to "LblActiviteLig3" (empty ones removed)
// from top at left: the first one decalage below top, each next one 16 lower. The top after the
// last line printed (top + 16 without any).
int AfficherLignesActivite(const CadreEdition& cadre, const QString (&lignes)[3], int top, int left,
                           int decalage);

// The logo "AdvPicture": the entity's file when the document is another entity's, else the
// company's; a missing or unreadable file removes it, and nothing is told.
void ChargerLogo(const CadreEdition& cadre, const QString& entite);

// --- The client's side of the page header

// The postal-code label's width by the code's length, and the town right after it.
void FormatCPVille(rpt::Label* cp, rpt::Label* ville, const QString& code);

// The client's address from position at left, one line every pas, bound to the header's columns:
// the billing address when CLI_ADR_FACT is not 0 and the layout prints it (with the head office
// under its title "LblAdresseSiege"), else the address alone and the head office's controls
// removed; a blank line is removed. The margin line "LigneVerticalAdr" reaches the last line;
// position ends below it.
void AfficherAdresseClient(const CadreEdition& cadre, rpt::RowSource* source, const TDataSet& entete,
                           int& position, int gauche, int pas, bool avecFacturation = true);

// --- The frame routines of every layout

// The paid-stamp frame "ShapeImg" by the layout choice (0 at the top right, 1 under the company
// block, at basEntete; another choice leaves it), and every stamp picture still there inside it,
// 8 in from its edges.
void PlacerTampons(const CadreEdition& cadre, int choixMep, int basEntete);
// The lines table's frame: the column captions boxed on four edges, each line (and the band under
// it) on three, or no edge at all. A removed band is skipped.
void AppliquerCadres(rpt::Band* colonnes, rpt::Band* detail, rpt::Band* enfant, bool cadre);
// The professional insurance's lines, and the eleven controls of the tear-off payment coupon.
void MasquerAssurance(const CadreEdition& cadre);
void MasquerPapillon(const CadreEdition& cadre);
// The frame "QrShapeMdP" around the payment-terms boxes under their title "PdfShapeModalites",
// down to the lowest box still there (the penalties' box first when the layout has one).
void AjusterCadreModalites(const CadreEdition& cadre, bool avecPenalites);
// The frame "QrShapeRecap" from the summary's top box (named haut) down to the total's box
// "QrPdflblMntTotal".
void AjusterCadreRecap(const CadreEdition& cadre, const char* haut);
// The frame "QRShapeRIB" around the bank boxes, from the RIB's box (else the bank header's) down
// to "QRPDFBanque"; left as it is without either.
void AjusterCadreRIB(const CadreEdition& cadre);
// The line-discount text of the line being printed (CdsLigFact's current row): a rate or an
// amount by its type; any other type keeps the text the engine made.
void TexteRemiseLigneCourante(const TDataSet& lignes, QString& texte);

// A caption that does not fit its width on one line takes a smaller font, half a point at a time,
// down to minimum points: a column narrowed by the fill never cuts its caption.
void AjusterPoliceLargeur(rpt::Label* libelle, qreal minimum);

// A rich text (RTF or HTML) with nothing but blanks in it, as a layout tests a free comment.
bool TexteRicheVide(const QString& texte);

// How a layout sets out the page header's address blocks: the credit notes and deposits print a
// line every 17, the company's head office under its caption with its billing address, and the
// client's billing address when the client has one; the contract a line every 14 and the one
// address of each.
struct StyleBlocsEntete {
    int pas = 17;
    bool avecFacturation = true;
};
inline constexpr StyleBlocsEntete kBlocsContrat{14, false};

// The company's block of the page header from top (Y), at the left of the logo rule + 3 (33
// without it), one line every style.pas: the address (the head office under its caption, and the
// billing address under its own when ENT_ADR_F is not "F", when the style prints them), phone and
// fax, mobile, e-mail and web site (the entity's own when the document is another entity's), the
// approval or trainer number; empty values remove their labels. Compact puts the post box on the
// lieu-dit's line. The bottom of the block + style.pas (FBasEntete).
int AfficherBlocEntreprise(const CadreEdition& cadre, const TDataSet& entreprise, int top, bool compact,
                           const StyleBlocsEntete& style = {});
// The 33 controls of that block, the name and the activity lines.
void MasquerBlocEntreprise(const CadreEdition& cadre);
