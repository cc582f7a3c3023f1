#pragma once
#include "printing/common/CadreEdition.h"

#include <QFont>
#include <QRgb>
#include <QString>
#include <span>

class TDataSet;
class TSQuery;
class TMdBaseFactDev;

namespace rpt {
class Band;
class Shape;
class RowSource;
class Report;
} // namespace rpt

// What one layout of the other documents is made for: paper and preview (Print), a PDF file
// (PdfTwin: the logo, the company block and every mention whatever the paper settings), or a PDF
// that looks like the paper print (ImpPdf: the print layout on a slightly denser design).
enum class Variant { Print, PdfTwin, ImpPdf };

// One control of a layout's design: its kind (L label, D data text, S filled shape, R rich text),
// name, caption or column, place in mm from the band's top left corner, font (points and "b",
// "i", "u"), colour (of the text, or the shape's fill), alignment (l, c, r) and auto-size.
struct ControleDessin {
    char genre;
    const char* nom;
    const char* texte;
    qreal g, h, l, ht;
    qreal points = 0;
    const char* style = "";
    QRgb couleur = 0x1A1A1A;
    char aligne = 'l';
    bool autoTaille = false;
};

// The design's Tahoma at that size and style ("b", "i", "u"); 10 pt for a control without one.
QFont PoliceDessin(qreal points, const char* style = "");
// Makes the control at its design place.
void PoserControle(CadreEdition& c, rpt::Band* b, const ControleDessin& k, const QFont& f);
// A label or data text already made given a layout's own place, size, font and colour: the
// layouts that print the shared header blocks in a design of their own.
void RedessinerControle(const CadreEdition& c, const ControleDessin& k);
// The page header's company and client blocks, the logo, the personal-services mark, the two
// margin rules, the stamp frame and the paid stamps in colour and grey, as the credit notes and
// the deposits draw them; the paper-look PDF prints the address blocks larger.
void DessinerBlocsEntete(CadreEdition& c, rpt::Band* b, Variant variant);

// The entity and the language of a document: another entity's document prints in French with the
// entity's settings (ParamEntite); the company's own in the one language of the table, or the one
// the user picks among several, or in French. True, and the code, for a language row.
bool ChoisirEntiteLangue(TMdBaseFactDev& central, const QString& entiteDocument, QString& code);

// At construction: the numbering and company rows read again as they stand now; the margin rules
// the settings leave out removed.
void PreparerEnteteDocument(CadreEdition& c, TMdBaseFactDev& central);
// The logo (always tried in a PDF twin, on paper by the setting) and the company's block (removed
// on paper when the settings leave it out); the bottom of the block + the style's line, 0 without it.
int RemplirEnteteEntreprise(CadreEdition& c, TMdBaseFactDev& central, bool impression, int& nbLignesEntete,
                            const StyleBlocsEntete& style = {});
// The footer's mentions on pre-printed paper (the VAT mention and the SIRET line removed as the
// settings leave them out, and the CGA mention when asked); whether the insurance lines print.
bool PreparerMentionsPied(CadreEdition& c, bool impression, bool avecCga);
// The frames of the two bottom tables as the settings draw them, or removed.
void CadrerTablesBas(CadreEdition& c, bool avecPenalites, const char* hautRecap);

// The company's side of the page header: the name beside the logo (or alone), the activity lines,
// the address and contact block (AfficherBlocEntreprise) from the style's line + 12 under the logo
// or one line under the activity lines. The bottom of the block + the style's line.
int RemplirBlocEntreprise(const CadreEdition& c, TMdBaseFactDev& central, bool logo, int& nbLignesEntete,
                          const StyleBlocsEntete& style = {});
// The client's side: the name's size by its length, the civility, the addresses from y + 20 a line
// every style.pas (y ends below them); the address rule from y − 10.
void RemplirBlocClient(const CadreEdition& c, rpt::RowSource* source, const TDataSet& entete, int& y,
                       const StyleBlocsEntete& style = {});

// The reference table of the header's first arrangement: the captions' row from y on the
// document's colour (white with black text in black and white), the values' row right under it
// (white in black and white), the frame around both when the settings draw it.
void PlacerTableReference(CadreEdition& c, int y, std::span<const char* const> legendes,
                          std::span<const char* const> valeurs, bool noirEtBlanc, QRgb couleurDocument,
                          QRgb couleurTexte);

// The page number and the "/ N" of the engine's own page total (on the preview, on paper and in a
// PDF alike), in 6 pt at haut, each from its left edge (mm).
void PoserNumerosPage(CadreEdition& c, rpt::Band* b, qreal gaucheNumero, qreal gaucheTotal, qreal haut);
// The reference box of the header's second arrangement, at the top right: the two row shapes go,
// the frame and the title at the top, the captions at 450 and the values at 536 on rows 15 apart
// from 35, left-aligned on white, the first three rows in 10 pt; the captions in the document's
// colour (black in black and white). The frame, for its height, when it is drawn.
rpt::Shape* PlacerBoiteReference(CadreEdition& c, std::span<const char* const> legendes,
                                 std::span<const char* const> valeurs, std::span<const int> largeurs,
                                 bool noirEtBlanc, QRgb couleurDocument);
// The footer's row of the page caption, its number, the total and the edition date, at haut.
void PlacerLignePage(const CadreEdition& c, int haut);
// The footer of a document without coupon: with the insurance, its title, insurer and contract on
// the first two rows and the registration and SIRET rows at 45 and 60; without, the VAT mention on
// top and those rows at 15 and 30. The SIRET line carries the registration when the company has a
// number (the registration line then goes); the page line 5 under the SIRET line; the band's foot
// 5 under the page line.
void PlacerPiedSansCoupon(CadreEdition& c, rpt::Band& pied, bool assurance, bool avecImmatriculation,
                          const QString& ligneSiret, const QString& libNumContrat, const QString& libCouvGeo);
// The insurer's name and address; the contract and its cover with their captions.
QString TexteAssureur();
QString TexteContratAssurance(const QString& libNumContrat, const QString& libCouvGeo);

// The language row the captions come from (QrLanguage on the code); in French, the phone caption
// and number go when the company has no phone.
TSQuery& OuvrirLangueDocument(CadreEdition& c, TMdBaseFactDev& central, bool traduit, const QString& codeLangue);
// The captions these layouts share: the contact captions (the phone's French caption given), the
// page caption and the address headings.
void EcrireLibellesContact(CadreEdition& c, const TDataSet& langue, bool traduit, const QString& telephone);
// The registration mentions of the footer: the RCS and trades-register texts with their numbers,
// joined as the company registered (pre-printed paper may leave one out).
struct MentionsImmatriculation {
    QString rcs, rm, rcsRm;
    bool avecNumero = false;
};
MentionsImmatriculation LireMentionsImmatriculation(TMdBaseFactDev& central, const TDataSet& langue, bool traduit,
                                                    bool papier);

// The line table's three bands: the column captions (bold, on the design's blue) in
// "QrColumnHeader", the line's values in the detail band (named nomDetail; the amounts in the
// line picture, the discount by its type), the article's web link in "ChildBand1" under it; each
// band framed in grey. Heights in mm; lienHaut is the link's top in its band.
struct BandesLignes {
    rpt::Band *colonnes = nullptr, *detail = nullptr, *enfant = nullptr;
};
BandesLignes DessinerBandesLignes(CadreEdition& c, rpt::Report& r, TMdBaseFactDev& central,
                                  std::span<const ControleDessin> colonnes, std::span<const ControleDessin> detail,
                                  const char* nomDetail, qreal hautColonnes, qreal hautDetail, qreal lienHaut);

// The start of every fill: the margins of the settings, the edition date and the company name
// removed as the settings leave them out (the name only on paper); the client block's top.
int DebuterRemplissage(CadreEdition& c, rpt::Report& r, bool impression);

// The footer's SIRET line: the registration numbers when the company has some, then the SIRET.
QString LigneSiretDocument(bool avecImmatriculation, const QString& rcs, const QString& rm, const QString& siret);
